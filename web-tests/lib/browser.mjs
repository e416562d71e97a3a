// Debian's Chromium, headless, driven by playwright-core. The browser is the
// one on PATH (or CHROMIUM=/path/to/chromium); playwright-core downloads none.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

// The Chromium executable: $CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

const isRoot = process.getuid?.() === 0;

// Chromium as a phone held in landscape: touch, 844 x 390 CSS pixels (or
// `width` x `height`, `deviceScaleFactor` device pixels to one), in a fresh
// profile folder. `graphics` are the options that choose WebGL's renderer
// (by default `--disable-gpu`: Chromium's software renderer). Resolves to
// {context, close()}.
export async function launchPhone({ width = 844, height = 390, deviceScaleFactor = 1,
                                    graphics = ['--disable-gpu'] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trackside-web-tests-'));
  const args = [
    '--headless',
    ...graphics,
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  // Chromium will not start as root inside its sandbox.
  if (isRoot) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !isRoot,
    args,
    viewport: { width, height },
    deviceScaleFactor,
    hasTouch: true,
  });
  // TRACKSIDE_WEB_FRAME_DELAY=ms starts every frame that much later than the
  // browser offers it, as on a starved machine: a test that assumes the game
  // has seen a step before the next one fails here first.
  const delay = Number(process.env.TRACKSIDE_WEB_FRAME_DELAY || 0);
  if (delay > 0) {
    await context.addInitScript((ms) => {
      const next = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => next((time) => setTimeout(() => callback(time), ms));
    }, delay);
  }
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
