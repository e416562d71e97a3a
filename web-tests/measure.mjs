// The first visit's load, measured (scripts/web.sh measure; docs/web.md):
// what each served file weighs raw and compressed, the bytes a first visit
// downloads (the page's server counts the bodies it sends, precompressed as
// the browser accepts them), and the time from navigation to the first frame
// and to the menu in headless Chromium, on this machine and as a phone: the
// DevTools protocol's CPU throttling at rate 4 and a slow network (150 ms a
// request, 1.6 Mbit/s in all). Repeat visits start from the service worker's
// cache. TRACKSIDE_WEB_DIR points at another build of the page.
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

fileTable();
await visit('this machine');
await visit('phone-class (CPU x4, 150 ms, 1.6 Mbit/s)', { cpuRate: 4, slow: kSlow });
