// A game controller for the page's tests, faked through navigator.getGamepads.

// A standard-layout controller the page reads through navigator.getGamepads;
// window.testPad.set(index, travel) presses (1), pulls (0..1) or lets go (0).
export function fakeGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.testPad = {
    connected: false,
    set(index, travel) {
      buttons[index] = { pressed: travel > 0.1, touched: travel > 0, value: travel };
    },
  };
  const pad = () => ({
    id: 'test controller (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
    timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: buttons.slice(),
  });
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => [window.testPad.connected ? pad() : null, null, null, null],
  });
}

export const kPad = { a: 0, leftShoulder: 4, leftTrigger: 6, rightTrigger: 7, start: 9 };

