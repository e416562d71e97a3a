// The page as an installed app: its service worker caches the build on the
// first visit and the game then starts and plays offline; a new build
// replaces the cached one whole; a save is in the browser's storage before
// the page can go; and of two tabs, only the one that owns the save writes it.
// Each test runs in a fresh browser profile of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchPhone } from '../lib/browser.mjs';
import { openGame } from '../lib/game_page.mjs';
import { serve } from '../lib/server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = process.env.TRACKSIDE_WEB_DIR || path.join(repo, 'build', 'web', 'page');
const kMinute = 60000;

// Runs `body(browser, server)` with a fresh profile and a server of `dir`.
async function withBrowser(dir, body) {
  const server = await serve(dir, { log: process.env.TRACKSIDE_WEB_LOG ? (line) => console.log(line) : undefined });
  const browser = await launchPhone();
  try {
    await body(browser, server);
  } finally {
    await browser.close();
    await server.close();
  }
}

// Waits until the page has read its save folder in and knows whether it owns it.
async function saveReady(game) {
  await game.page.waitForFunction(() => {
    const save = window.trackside.save();
    return window.trackside.running() && save && save.ready && save.owner !== null;
  }, null, { polling: 50, timeout: kMinute });
  return game.page.evaluate(() => window.trackside.save().owner);
}

// Resolves once `check` (run in the page, may be async) is true.
async function until(page, check, what, timeout = 30000) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(check))) {
    if (Date.now() > end) {
      const seen = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return { installing: r?.installing?.state, waiting: r?.waiting?.state, active: r?.active?.state,
                 caches: await caches.keys() };
      });
      throw new Error(`timed out waiting for ${what}; the service worker: ${JSON.stringify(seen)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function cacheNames(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
    }
    return out;
  });
}

describe('the page as an app', () => {
  test('installs its service worker, plays offline, and a new build replaces the cache whole', { timeout: 3 * kMinute }, async () => {
    // A copy of the page, so that a second build can be made of it below.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trackside-page-'));
    fs.cpSync(pageDir, dir, { recursive: true });
    try {
      await withBrowser(dir, async (browser, server) => {
        const game = await openGame(browser.context, server.url, '?ads=0');
        await game.waitForScene('Menu');
        assert.equal(await game.page.evaluate(() => window.trackside.shell.worker), 'serving');
        const version = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const kVersion = "(\w+)"/)[1];
        const cached = await cacheNames(game.page);
        assert.deepEqual(Object.keys(cached), ['trackside-' + version]);
        for (const file of ['/', '/index.js', '/index.wasm', '/index.data', '/manifest.webmanifest', '/icon-192.png', '/icon-512.png'])
          assert.ok(cached['trackside-' + version].includes(file), `${file} is cached`);

        // A new build comes out while the game is played. Once no page runs
        // the old one, a start runs the new build (at the latest the start
        // after the one that found it), and only its cache is left.
        const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').replace(version, 'feedfacefeedface');
        fs.writeFileSync(path.join(dir, 'sw.js'), worker);
        for (const suffix of ['.br', '.gz']) fs.rmSync(path.join(dir, 'sw.js' + suffix));
        await game.page.close();
        const starts = [];
        let updated = null;
        for (let start = 0; start < 2 && !updated; start++) {
          const next = await openGame(browser.context, server.url, '?ads=0');
          starts.push(next);
          await next.waitForScene('Menu');
          const names = Object.keys(await cacheNames(next.page));
          if (names.length === 1 && names[0] === 'trackside-feedfacefeedface') updated = next;
          else await next.page.close();
        }
        assert.ok(updated, 'the second start after the new build runs it');

        // No network: the page reloads from the cache into a menu that plays.
        await browser.context.setOffline(true);
        await updated.page.reload();
        await updated.waitForScene('Menu');
        await updated.tap('playbtn');
        await updated.waitForControl('routemodebtn', 30000);
        assert.deepEqual([...game.errors, ...starts.flatMap((start) => start.errors)], []);
        await updated.page.close();
      });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('a save made just before the page goes is there on the next visit; a second tab does not overwrite the first', { timeout: 2 * kMinute }, async () => {
    await withBrowser(pageDir, async (browser, server) => {
      const state = (game) => game.state();
      let first = await openGame(browser.context, server.url, '?ads=0');
      assert.equal(await saveReady(first), true, 'the only tab owns the save');

      // Saved, and the page leaves in the same task.
      await first.page.evaluate(() => {
        if (!window.trackside.setInt('l2', 1)) throw new Error('the store refused l2');
        location.replace('about:blank');
      });
      await first.page.waitForURL('about:blank');
      await first.page.goto(server.url + '?ads=0');
      await saveReady(first);
      assert.equal((await state(first)).store.l2, 1, 'the save made as the page left is kept');

      // A second tab: it reads the progress, says another tab keeps it, saves nothing.
      const second = await openGame(browser.context, server.url, '?ads=0');
      assert.equal(await saveReady(second), false, 'the second tab does not own the save');
      assert.equal((await state(second)).store.l2, 1);
      await second.page.waitForFunction(() => window.trackside.shell.saveText().includes('Another tab'));

      // Both make progress; only the owner's reaches the storage.
      assert.ok(await first.page.evaluate(() => window.trackside.setInt('l3', 1)));
      await first.page.waitForFunction(() => {
        const save = window.trackside.save();
        return save.stored > 0 && !save.busy();
      }, null, { polling: 50, timeout: 10000 });
      assert.ok(await second.page.evaluate(() => window.trackside.setInt('l4', 1)));
      assert.equal(await second.page.evaluate(() => window.trackside.save().stored), 0);

      // The owner goes: the other tab learns a reload would keep its progress.
      await first.page.close();
      await second.page.waitForFunction(() => window.trackside.shell.saveText().includes('reload'),
                                        null, { timeout: 10000 });
      await second.page.close();

      const next = await openGame(browser.context, server.url, '?ads=0');
      assert.equal(await saveReady(next), true);
      const { store } = await state(next);
      assert.equal(store.l2, 1);
      assert.equal(store.l3, 1, "the owner's progress is not overwritten by the other tab's copy");
      assert.equal(store.l4, undefined, 'the tab that did not own the save wrote nothing');
      assert.deepEqual([...first.errors, ...second.errors, ...next.errors], []);
      await next.page.close();
    });
  });
});
