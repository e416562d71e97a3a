// The first visit's load, measured (scripts/web.sh measure; docs/web.md):
// what each served file weighs raw and compressed, the bytes a first visit
// downloads (the page's server counts the bodies it sends, precompressed as
// the browser accepts them), and the time from navigation to the first frame
// and to the menu in headless Chromium, on this machine and as a phone: the
// DevTools protocol's CPU throttling at rate 4 and a slow network (150 ms a
// request, 1.6 Mbit/s in all). Repeat visits start from the service worker's
// cache. TRACKSIDE_WEB_DIR points at another build of the page.
//
// Then the frame time of the busiest driving view of each level at 1280x720
// (docs/performance-window.md): the page's `measure=` option plays the
// level's script to the view's time in game frames of 1/60 s and times 300
// frames as `trackside shot --measure` does; and the start: from navigation
// to the boot scene's first frame and to the menu's, and to the menu's first
// frame when the page starts at the menu (`scene=Menu`, no boot scene).
// Frame times are taken twice: on Chromium's own software WebGL (SwiftShader,
// as the tests run) and on ANGLE over Mesa's llvmpipe, the native figures'
// rasteriser.
//
//   node measure.mjs [load] [frames] [start]     the parts to measure (all by default)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchPhone } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = process.env.TRACKSIDE_WEB_DIR || path.join(repo, 'build', 'web', 'page');
const kSlow = { latencyMs: 150, bytesPerSecond: 1.6e6 / 8 };

const kb = (bytes) => (bytes / 1024).toFixed(0).padStart(6) + ' KiB';

function fileTable() {
  const rows = [];
  let raw = 0, br = 0, gz = 0;
  for (const name of fs.readdirSync(pageDir).sort()) {
    if (name.endsWith('.br') || name.endsWith('.gz')) continue;
    const size = (suffix) => {
      const file = path.join(pageDir, name + suffix);
      return fs.existsSync(file) ? fs.statSync(file).size : fs.statSync(path.join(pageDir, name)).size;
    };
    rows.push([name, size(''), size('.br'), size('.gz')]);
    raw += size('');
    br += size('.br');
    gz += size('.gz');
  }
  console.log('file                      raw        brotli      gzip');
  for (const [name, r, b, g] of rows) console.log(`${name.padEnd(22)} ${kb(r)} ${kb(b)} ${kb(g)}`);
  console.log(`${'all'.padEnd(22)} ${kb(raw)} ${kb(br)} ${kb(gz)}`);
}

// One first visit and one repeat visit in a fresh profile.
async function visit(what, { cpuRate = 1, slow = null } = {}) {
  const bodies = new Map();
  const server = await serve(pageDir, {
    slow,
    counted: (name, bytes) => bodies.set(name, (bodies.get(name) || 0) + bytes),
  });
  const browser = await launchPhone();
  try {
    const times = [];
    for (const visitNo of [1, 2]) {
      const page = await browser.context.newPage();
      const cdp = await browser.context.newCDPSession(page);
      if (cpuRate > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuRate });
      const start = Date.now();
      await page.goto(server.url + '?ads=0', { waitUntil: 'commit' });
      await page.waitForFunction(() => window.trackside?.shell.shownAt > 0, null, { polling: 50, timeout: 300000 });
      const shown = Date.now() - start;
      await page.waitForFunction(() => window.trackside.state()?.scenes.includes('Menu'), null,
                                 { polling: 50, timeout: 300000 });
      times.push([shown, Date.now() - start]);
      if (visitNo === 1) {
        const total = [...bodies.values()].reduce((a, b) => a + b, 0);
        const parts = [...bodies].sort((a, b) => b[1] - a[1]).map(([n, b]) => `${n} ${kb(b).trim()}`);
        console.log(`${what}: first visit downloads ${kb(total).trim()} (${parts.join(', ')})`);
      }
      await page.close();
    }
    const s = (ms) => (ms / 1000).toFixed(1) + ' s';
    console.log(`${what}: first visit: first frame ${s(times[0][0])}, menu ${s(times[0][1])}; ` +
                `repeat visit (from the cache): first frame ${s(times[1][0])}, menu ${s(times[1][1])}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

// The busiest view of each level: level index, run time, script.
const kViews = [
  [0, 70, 'level1.script'],
  [1, 200, 'level2.script'],
  [2, 130, 'level3.script'],
  [3, 180, 'level4.script'],
  [4, 230, 'level5.script'],
];
const kMeasuredFrames = 300;

// Chromium's WebGL on ANGLE over Mesa's llvmpipe (EGL, no display): the
// rasteriser of the native measurement, for a comparison of like with like.
const kLlvmpipe = ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist',
                   '--ozone-platform=headless'];

async function frameTimes(graphics) {
  const server = await serve(pageDir);
  const browser = await launchPhone({ width: 1280, height: 720, graphics });
  try {
    for (const [level, at, script] of kViews) {
      const page = await browser.context.newPage();
      const query = `?ads=0&scene=Gameplay%2012&level=${level}&script=${script}&at=${at}` +
                    `&measure=${kMeasuredFrames}`;
      await page.goto(server.url + query, { waitUntil: 'commit' });
      const handle = await page.waitForFunction(
        () => window.trackside?.shell.error || window.trackside?.shell.measured, null,
        { polling: 200, timeout: 600000 });
      const m = await handle.jsonValue();
      if (typeof m === 'string') throw new Error(`level ${level + 1} at ${at} s: ${m}`);
      const f = (ms) => ms.toFixed(2);
      console.log(`level ${level + 1}, ${at} s: ${m.frames} frames at ${m.width}x${m.height}: ` +
                  `frame median ${f(m.frameMedian)} ms, p99 ${f(m.frameP99)} ms; ` +
                  `simulation median ${m.simulationMedian.toFixed(3)} ms, p99 ${m.simulationP99.toFixed(3)} ms; ` +
                  `drawing median ${f(m.drawingMedian)} ms, p99 ${f(m.drawingP99)} ms; ` +
                  `HUD build median ${m.hudMedian.toFixed(3)} ms; ${m.drawCalls} draw calls, ` +
                  `${m.triangles} triangles`);
      if (level === 0) {
        const gpu = await page.evaluate(() => {
          const gl = document.createElement('canvas').getContext('webgl2');
          const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
          return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
        });
        console.log(`frame times on ${gpu}`);
      }
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Navigation to the first frames, from the service worker's cache after a
// first visit, the median of five visits of each kind.
async function start() {
  const server = await serve(pageDir);
  const browser = await launchPhone({ width: 1280, height: 720 });
  try {
    const times = { boot: [], menu: [], direct: [] };
    const parts = [];  // the game's own start-up line of each visit that starts at the menu
    const open = async (query, until) => {
      const page = await browser.context.newPage();
      await page.goto(server.url + query, { waitUntil: 'commit' });
      const handle = await page.waitForFunction(until, null, { polling: 20, timeout: 300000 });
      const drawn = await handle.jsonValue();
      if (query.includes('scene=Menu')) {
        const line = await page.evaluate(
          () => window.trackside.shell.log.find((l) => l.startsWith('web: first frame')));
        if (line) parts.push(line.match(/\d+ ms/g).map((m) => parseInt(m, 10)));
      }
      await page.close();
      return drawn;
    };
    await open('?ads=0', () => window.trackside?.shell.sceneDrawnAt.Menu);  // fills the cache
    for (let i = 0; i < 5; ++i) {
      const drawn = await open('?ads=0', () => window.trackside?.shell.sceneDrawnAt.Menu &&
                                             window.trackside.shell.sceneDrawnAt);
      times.boot.push(drawn.Boot);
      times.menu.push(drawn.Menu);
      times.direct.push(await open('?ads=0&scene=Menu', () => window.trackside?.shell.sceneDrawnAt.Menu));
    }
    const s = (ms) => (ms / 1000).toFixed(2) + ' s';
    const range = (v) => `${s(median(v))} (${s(Math.min(...v))} to ${s(Math.max(...v))})`;
    console.log(`start from the cache, median of 5: boot scene's first frame ${range(times.boot)}, ` +
                `menu's first frame ${range(times.menu)} (boot and splash scenes included); ` +
                `starting at the menu: its first frame ${range(times.direct)}`);
    if (parts.length === 0) return;  // a build that does not log its start
    const names = ['first frame', 'the game started', 'canvas', 'renderer', 'session', 'first frame drawn'];
    const split = names.map((name, i) => `${name} ${median(parts.map((p) => p[i]))} ms`);
    console.log(`starting at the menu, the game's own clock (median): ${split.join(', ')}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

const parts = process.argv.slice(2);
const wanted = (part) => parts.length === 0 || parts.includes(part);
for (const part of parts)
  if (!['load', 'frames', 'start'].includes(part)) throw new Error(`unknown part ${part} (load, frames, start)`);
if (wanted('load')) {
  fileTable();
  await visit('this machine');
  await visit('phone-class (CPU x4, 150 ms, 1.6 Mbit/s)', { cpuRate: 4, slow: kSlow });
}
if (wanted('frames')) {
  await frameTimes(['--disable-gpu']);  // as the tests run: SwiftShader
  await frameTimes(kLlvmpipe);
}
if (wanted('start')) await start();
