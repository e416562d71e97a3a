// The browser build in headless Chromium, as a phone held in landscape: the
// page loads and the boot scene reaches the menu, taps start a level, a
// hidden page pauses it, the autopilot drives level 1 to its result panel,
// the completion key outlives a reload, and the driving view is drawn.
//
// TRACKSIDE_WEB_DIR: the built page (default build/web/web);
// TRACKSIDE_WEB_SHOTS: where the screenshots go (default build/web/screenshots).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchPhone } from '../lib/browser.mjs';
import { openGame } from '../lib/game_page.mjs';
import { fakeGamepad, kPad, setPad } from '../lib/gamepad.mjs';
import { decodePng, pictureStats } from '../lib/png.mjs';
import { serve } from '../lib/server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = process.env.TRACKSIDE_WEB_DIR || path.join(repo, 'build', 'web', 'page');
const shotDir = process.env.TRACKSIDE_WEB_SHOTS || path.join(repo, 'build', 'web', 'screenshots');
// Level 1 takes about 320 s of game time; at 120 game frames a shown frame
// that is under 200 shown frames.
const kFastForward = 'autopilot=1&speed=120&level=0';
const kMinute = 60000;

// The whole picture and its middle, where the world shows between the HUD's
// controls, each hold many colours and light and dark.
function assertNotBlank(png, what) {
  const picture = decodePng(png);
  const parts = { whole: undefined, middle: { x0: 0.25, y0: 0.25, x1: 0.75, y1: 0.75 } };
  for (const [name, part] of Object.entries(parts)) {
    const stats = pictureStats(picture, part);
    assert.ok(stats.colours >= 32 && stats.brightnessSpread >= 8,
              `${what} looks blank (${name}): ${stats.colours} colours, brightness spread ` +
              stats.brightnessSpread.toFixed(1));
  }
}

async function screenshot(game, name) {
  const png = await game.page.screenshot();
  fs.mkdirSync(shotDir, { recursive: true });
  fs.writeFileSync(path.join(shotDir, name), png);
  return png;
}

describe('the browser build', () => {
  let server, browser;

  before(async () => {
    assert.ok(fs.existsSync(path.join(pageDir, 'index.html')),
              `no page in ${pageDir}: build it first (scripts/web.sh build)`);
    server = await serve(pageDir);
    browser = await launchPhone();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // A test that fails leaves no page behind: one left running would hold the
  // save's lock (the next page would not save) and take the next test's time.
  let openBefore = new Set();
  beforeEach(() => {
    openBefore = new Set(browser.context.pages());
  });
  afterEach(async () => {
    await browser.context.unrouteAll({ behavior: 'ignoreErrors' });
    for (const page of browser.context.pages())
      if (!openBefore.has(page)) await page.close();
  });

  test('shows a loading bar, fills the screen and reaches the menu from the boot scene', { timeout: 2 * kMinute }, async () => {
    // The packed content is held back until the loading bar has been seen.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const page = await browser.context.newPage();
    // (On the context: the service worker fetches the files on the first visit.)
    await browser.context.route('**/index.data', async (route) => {
      await held;
      await route.continue();
    });
    const loading = page.goto(server.url + '?ads=0');
    await page.waitForSelector('#loading #bar', { state: 'visible' });
    assert.equal(await page.evaluate(() => window.trackside.running()), false);
    release();
    await loading;
    await page.waitForSelector('#loading', { state: 'hidden', timeout: kMinute });

    await page.waitForFunction(() => window.trackside.state()?.scenes.includes('Boot'), null, { polling: 50 });
    await page.waitForFunction(() => window.trackside.state().scenes.includes('Menu'), null, { timeout: kMinute });

    const fit = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      const state = window.trackside.state();
      return { width: box.width, height: box.height, bufferWidth: state.width, bufferHeight: state.height,
               viewWidth: innerWidth, viewHeight: innerHeight };
    });
    assert.deepEqual(fit, { width: 844, height: 390, bufferWidth: 844, bufferHeight: 390, viewWidth: 844, viewHeight: 390 });

    // Another phone's shape: the drawing buffer follows.
    await page.setViewportSize({ width: 740, height: 360 });
    await page.waitForFunction(() => {
      const state = window.trackside.state();
      return state.width === 740 && state.height === 360;
    }, null, { polling: 100, timeout: 10000 });
    await page.setViewportSize({ width: 844, height: 390 });
    await browser.context.unroute('**/index.data');
    await page.close();
  });

  test('taps and clicks start a level and drive it, sound from the first tap; a hidden page pauses it, Escape resumes; a game controller drives', { timeout: 4 * kMinute }, async () => {
    const game = await openGame(browser.context, server.url, '?ads=0', fakeGamepad);
    await game.page.evaluate(() => {
      // Count the page's fullscreen requests (the first tap makes one).
      window.fullscreenRequests = 0;
      const ask = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function (...args) {
        window.fullscreenRequests++;
        return ask.apply(this, args);
      };
    });
    await game.waitForScene('Menu');
    await screenshot(game, 'web-menu.png');

    await game.tap('playbtn');
    assert.equal(await game.page.evaluate(() => window.fullscreenRequests), 1, 'the first tap asks for fullscreen');
    await game.page.waitForFunction(() => window.trackside.audio().state === 'running', null, { timeout: 10000 });
    await game.tap('routemodebtn');
    await game.click('Select');
    await game.tap('Level1btn');
    await game.waitForScene('Gameplay 12');
    assert.equal(await game.page.evaluate(() => window.fullscreenRequests), 1, 'only the first tap asks');

    await game.tap('skipbtn', 2 * kMinute);
    await game.waitForControl('pausebtn', kMinute);
    await game.setHidden(true);
    await game.waitForControl('pauseresumebtn', 10000);
    // The pause holds game time: it stands while the page is away.
    const paused = await game.state();
    assert.equal(paused.paused, true, 'a hidden page pauses the game');
    await game.page.waitForTimeout(1000);
    assert.equal((await game.state()).time, paused.time, 'game time stands while paused');
    await game.setHidden(false);
    await game.page.keyboard.press('Escape');
    await game.waitForControl('pausebtn', 10000);
    assert.equal((await game.state()).paused, false, 'Escape resumes');

    await game.tap('Drivebutton');
    await game.explained('the train moving after Drive was tapped', () => game.page.waitForFunction(
      () => Math.abs(window.trackside.state().trainSpeed) > 3, null, { polling: 100, timeout: kMinute }));
    const sound = await game.page.evaluate(() => window.trackside.audio());
    assert.equal(sound.kind, 'worklet');
    assert.ok(sound.blocks > 10, `the mixer feeds the worklet (${sound.blocks} blocks)`);
    await screenshot(game, 'web-phone-driving.png');

    // The controller: Start pauses and resumes; the left trigger pulled
    // brakes the train to a stand, let go it drives on.
    const pad = (index, travel) => setPad(game.page, index, travel);
    await game.page.evaluate(() => { window.testPad.connected = true; });
    await pad(kPad.start, 1);
    await game.waitForControl('pauseresumebtn', 10000);
    await pad(kPad.start, 0);
    await pad(kPad.start, 1);
    await game.waitForControl('pausebtn', 10000);
    await pad(kPad.start, 0);
    await pad(kPad.leftTrigger, 1);
    await game.explained('the train braked by the left trigger', () => game.page.waitForFunction(
      () => Math.abs(window.trackside.state().trainSpeed) < 0.5, null, { polling: 100, timeout: kMinute }));
    await pad(kPad.leftTrigger, 0);
    await game.explained('the train driving on once the trigger is let go', () => game.page.waitForFunction(
      () => Math.abs(window.trackside.state().trainSpeed) > 2, null, { polling: 100, timeout: kMinute }));
    assert.deepEqual(game.errors, []);
    await game.page.close();
  });

  test('the autopilot drives level 1 to the result panel, fast-forwarded', { timeout: 5 * kMinute }, async () => {
    const game = await openGame(browser.context, server.url, '?' + kFastForward);
    await game.waitForLog('autopilot: [level 1] the train stands: presses "Drive"', 2 * kMinute);
    await game.waitForLog('autopilot: reads the hint', 2 * kMinute);
    assertNotBlank(await screenshot(game, 'web-driving.png'), 'the driving view');

    await game.waitForLog('autopilot: sees the result panel of level 1', 4 * kMinute);
    await game.page.waitForFunction(() => window.trackside.state().autopilot.finished, null,
                                    { polling: 100, timeout: kMinute });
    const state = await game.state();
    assert.deepEqual(state.autopilot.completed, [0]);
    assert.equal(state.store.l1, 1);
    // The save reached IndexedDB.
    await game.explained('the save reaching IndexedDB', () => game.page.waitForFunction(() => {
      const save = window.trackside.save();
      return save.stored > 0 && !save.busy() && save.error === '';
    }, null, { polling: 100, timeout: 30000 }));
    assert.deepEqual(game.errors, []);

    // Loaded again, as a player would open it: no autopilot, a new start.
    await game.page.goto(server.url + '?ads=0');
    await game.waitForScene('Menu');
    const reloaded = await game.state();
    assert.equal(reloaded.autopilot, null);
    assert.equal(reloaded.store.l1, 1, 'the completion key of level 1 is still there after a reload');
    await game.page.close();
  });

  test('a bad address option is shown on the page, naming it', { timeout: kMinute }, async () => {
    const cases = [
      ['?speed=fast', 'address option speed=fast: expected a whole number from 1 to 1000'],
      ['?level=9', 'address option level=9: expected a level index from 0 to 4'],
      ['?autopilot=1&colour=red', 'unknown address option "colour"'],
    ];
    for (const [query, message] of cases) {
      const page = await browser.context.newPage();
      await page.goto(server.url + query);
      await page.waitForSelector('#error', { state: 'visible', timeout: 30000 });
      assert.match(await page.textContent('#error-text'), new RegExp(message.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')));
      assert.equal(await page.evaluate(() => window.trackside.running()), false);
      await page.close();
    }
  });
});
