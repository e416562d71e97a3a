// A game controller for the page's tests, faked through navigator.getGamepads.

// A standard-layout controller the page reads through navigator.getGamepads;
// window.testPad.set(index, travel) presses (1), pulls (0..1) or lets go (0).
// window.testPad.reads counts the page's reads of it since the last set.
export function fakeGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.testPad = {
    connected: false,
    reads: 0,
    set(index, travel) {
      buttons[index] = { pressed: travel > 0.1, touched: travel > 0, value: travel };
      this.reads = 0;
    },
  };
  const pad = () => {
    window.testPad.reads++;
    return {
      id: 'test controller (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: buttons.slice(),
    };
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => [window.testPad.connected ? pad() : null, null, null, null],
  });
}

export const kPad = { a: 0, leftShoulder: 4, leftTrigger: 6, rightTrigger: 7, start: 9 };

// Presses, pulls or lets go of button `index` of the fake controller in
// `page`, and waits until the page has read the controller since. The page
// polls it once a frame, as browsers offer controllers: a button let go and
// pressed again between two frames is never seen let go.
export async function setPad(page, index, travel, timeout = 10000) {
  await page.evaluate(([i, t]) => window.testPad.set(i, t), [index, travel]);
  await page.waitForFunction(() => window.testPad.reads > 0, null, { timeout });
}
