// The page on phones with a device scale factor of 3, held in landscape: the
// drawing buffer stays sharp while every control keeps its size and can be
// tapped at 844 x 390 and 932 x 430 CSS pixels, and the canvas keeps out of
// the safe-area insets. (web.test.mjs drives a level by taps and a game
// controller.)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchPhone } from '../lib/browser.mjs';
import { openGame } from '../lib/game_page.mjs';
import { serve } from '../lib/server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = process.env.TRACKSIDE_WEB_DIR || path.join(repo, 'build', 'web', 'page');
const shotDir = process.env.TRACKSIDE_WEB_SHOTS || path.join(repo, 'build', 'web', 'screenshots');
const kMinute = 60000;
const kMaxBufferRatio = 2;  // web_canvas.cpp: drawing-buffer pixels per CSS pixel, at most

async function shot(page, name) {
  fs.mkdirSync(shotDir, { recursive: true });
  fs.writeFileSync(path.join(shotDir, name), await page.screenshot({ scale: 'css' }));
}

describe('the page on a phone at scale factor 3', () => {
  let server, browser;

  before(async () => {
    server = await serve(pageDir);
    browser = await launchPhone({ deviceScaleFactor: 3 });
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('at 844x390 and 932x430, scale factor 3: a sharp buffer, controls of the same size, all tappable, safe areas kept clear', { timeout: 2 * kMinute }, async () => {
    const game = await openGame(browser.context, server.url, '?ads=0');
    await game.waitForScene('Menu');
    await shot(game.page, 'web-phone-menu.png');
    const cdp = await browser.context.newCDPSession(game.page);
    const measure = async (width, height, scale) => {
      await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
      const ratio = Math.min(scale, kMaxBufferRatio);
      await game.page.waitForFunction(([w, h]) => {
        const state = window.trackside.state();
        return state.width === w && state.height === h;
      }, [Math.round(width * ratio), Math.round(height * ratio)], { polling: 100, timeout: 10000 });
      // Two frames, so the HUD has been laid out for the new size.
      await game.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      return game.page.evaluate(() => window.trackside.controls());
    };
    const sizes = [];
    for (const [width, height] of [[844, 390], [932, 430]]) {
      const sharp = await measure(width, height, 3);
      const plain = await measure(width, height, 1);
      assert.deepEqual(sharp.map((c) => c.name), plain.map((c) => c.name));
      for (const [i, control] of sharp.entries()) {
        for (const side of ['x', 'y', 'width', 'height'])
          assert.ok(Math.abs(control[side] - plain[i][side]) <= 1,
                    `${control.name} at ${width}x${height}: ${side} ${control[side]} at scale 3, ${plain[i][side]} at 1`);
      }
      const reachable = sharp.filter((c) => c.reachable);
      assert.ok(reachable.length >= 3, `the menu shows its buttons at ${width}x${height}`);
      sizes.push(`${width}x${height}: smallest control ${Math.min(...reachable.map((c) => c.width)).toFixed(0)} x ` +
                 `${Math.min(...reachable.map((c) => c.height)).toFixed(0)} CSS px`);
    }
    console.log(sizes.join('; '));

    // A notch on the left and a home bar at the bottom: the canvas keeps
    // clear of them and the drawing buffer follows its smaller size.
    const insets = { left: 48, right: 0, top: 0, bottom: 21 };
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 3, mobile: true });
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await game.page.waitForFunction(() => window.trackside.state().width === (844 - 48) * 2, null,
                                    { polling: 100, timeout: 10000 });
    const box = await game.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, right: innerWidth - r.right, bottom: innerHeight - r.bottom };
    });
    assert.deepEqual(box, insets);
    await game.tap('playbtn');  // taps still land on the control under the finger
    await game.waitForControl('routemodebtn', 10000);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    await cdp.send('Emulation.clearDeviceMetricsOverride');
    assert.deepEqual(game.errors, []);
    await game.page.close();
  });
});
