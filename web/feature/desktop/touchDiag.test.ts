// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { describeTarget, rateLimited } from './touchDiagLines';
import { installTouchTracker, isRecentTouch, touchSummary, touchTrackerState } from './touchTracker';

function touchEvent(type: string, touches: number): Event {
  const event = new Event(type, { bubbles: true });
  Object.defineProperty(event, 'touches', { value: { length: touches } });
  return event;
}

describe('describeTarget', () => {
  it.each([
    ['a div with three classes', () => Object.assign(document.createElement('div'), { className: 'a b c' }), 'div.a.b'],
    ['a span without classes', () => document.createElement('span'), 'span.'],
    ['the document itself', () => document, '-'],
    ['nothing', () => null, '-'],
    ['an SVG element', () => document.createElementNS('http://www.w3.org/2000/svg', 'path'), 'path.'],
  ])('%s', (_name, target, expected) => {
    expect(describeTarget(target())).toBe(expected);
  });

  it('cuts the description to 80 characters', () => {
    const div = Object.assign(document.createElement('div'), { className: `${'x'.repeat(70)} ${'y'.repeat(20)}` });
    expect(describeTarget(div)).toHaveLength(80);
  });
});

describe('rateLimited', () => {
  it('drops lines inside the interval and reports them with the next line that passes', () => {
    let now = 1000;
    const lines: string[] = [];
    const limited = rateLimited(
      50,
      (line) => lines.push(line),
      () => now,
    );
    limited('wheel 1');
    now += 20;
    limited('wheel 2');
    now += 40;
    limited('wheel 3');
    now += 60;
    limited('wheel 4');
    expect(lines).toEqual(['wheel 1', 'wheel 3 (+1 dropped)', 'wheel 4']);
  });
});

describe('touch tracker', () => {
  let remove: () => void = () => {};
  afterEach(() => remove());

  it('follows touches and counts a touch as recent for 2500 ms after it ends', () => {
    remove = installTouchTracker(document);
    expect(touchSummary(5000)).toBe('active=0 sinceTouchStart=never sinceTouchEnd=never');
    document.body.dispatchEvent(touchEvent('touchstart', 2));
    const during = touchTrackerState();
    expect(during.activeTouches).toBe(2);
    expect(isRecentTouch(Date.now() + 100_000)).toBe(true);
    document.body.dispatchEvent(touchEvent('touchend', 0));
    const ended = touchTrackerState().lastTouchEndAt!;
    expect(during.activeTouches).toBe(2); // a kept state is never changed
    expect(isRecentTouch(ended + 2499)).toBe(true);
    expect(isRecentTouch(ended + 2500)).toBe(false);
    expect(touchSummary(ended + 10)).toMatch(/^active=0 sinceTouchStart=\d+ sinceTouchEnd=10$/);
    remove();
    expect(touchTrackerState()).toEqual({ activeTouches: 0, lastTouchStartAt: null, lastTouchEndAt: null });
  });
});
