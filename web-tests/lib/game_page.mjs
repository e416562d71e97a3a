// The game's page as the tests use it: what it shows (window.trackside, set
// up by web/shell.html) and taps on its HUD controls.

// Opens the page at `query` and collects its errors; resolves to a helper.
// `init` (optional) runs in the page before any of its scripts.
export async function openGame(context, baseUrl, query = '', init = null) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(baseUrl + query);
  return new GamePage(page, errors);
}

export class GamePage {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  state() {
    return this.page.evaluate(() => window.trackside.state());
  }

  // Runs `wait`; when it fails, the error also tells what the page showed.
  async explained(what, wait) {
    try {
      return await wait();
    } catch (error) {
      const seen = await this.page.evaluate(() => {
        const save = window.trackside.save();
        return {
          state: window.trackside.state(),
          save: save && { owner: save.owner, pending: save.pending, stored: save.stored, error: save.error },
          reachable: window.trackside.controls().filter((c) => c.reachable).map((c) => c.name),
          log: window.trackside.shell.log.slice(-25),
        };
      }).catch(() => null);
      error.message = `${what}: ${error.message}\npage: ${JSON.stringify(seen, null, 1)}`;
      throw error;
    }
  }

  // Waits until the game runs `scene` (one of the loaded scenes).
  async waitForScene(scene, timeout = 60000) {
    await this.explained(`waiting for the scene "${scene}"`, () => this.page.waitForFunction(
      (name) => {
        const state = window.trackside.state();
        return state !== null && state.scenes.includes(name);
      },
      scene,
      { polling: 100, timeout }));
  }

  // Waits for a log line holding `text`; resolves to the line.
  async waitForLog(text, timeout = 60000) {
    const handle = await this.explained(`waiting for the log line "${text}"`, () => this.page.waitForFunction(
      (words) => window.trackside.shell.log.find((line) => line.includes(words)),
      text,
      { polling: 100, timeout }));
    return handle.jsonValue();
  }

  // Waits until a tap at the centre of the named control reaches it;
  // resolves to its box (CSS pixels from the canvas's top-left).
  async waitForControl(name, timeout = 60000) {
    const handle = await this.explained(`waiting for the control "${name}"`, () => this.page.waitForFunction(
      (wanted) => window.trackside.controls().find((c) => c.name === wanted && c.reachable),
      name,
      { polling: 100, timeout }));
    return handle.jsonValue();
  }

  // Taps the named control with a finger (touch events), once it can be reached.
  async tap(name, timeout) {
    const box = await this.waitForControl(name, timeout);
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }

  // Clicks the named control with the mouse, once it can be reached.
  async click(name, timeout) {
    const box = await this.waitForControl(name, timeout);
    await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }

  // Makes the page report itself hidden, as when the phone's screen goes
  // off or another app comes to the front, then visible again.
  async setHidden(hidden) {
    await this.page.evaluate((value) => {
      if (value) {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      } else {
        delete document.hidden;
        delete document.visibilityState;
      }
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }
}
