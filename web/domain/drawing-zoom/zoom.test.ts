import { describe, expect, it } from 'vitest';
import {
  FULL_LABELS,
  ONE_ROW,
  THREE_ROWS,
  TWO_ROWS,
  anchoredScroll,
  canvasRectAt,
  clampZoom,
  fitZoom,
  mergeZoomRequest,
  nextTooShort,
  parseCustomZoom,
  pinchUpdate,
  readPinchEvent,
  resolveZoomRequest,
  scrollContentSize,
  sizeStylePatch,
  stripLayoutFor,
  tooShortIconOnlyFor,
  wheelFactor,
  type ZoomRequest,
} from '.';

describe('zoom values', () => {
  it.each([
    [55.4, 55],
    [55.5, 56],
    [3, 10],
    [5000, 1000],
    [Number.NaN, 100],
    [Number.POSITIVE_INFINITY, 100],
  ])('clampZoom(%s) = %s', (value, expected) => {
    expect(clampZoom(value)).toBe(expected);
  });

  it.each([
    ['a large drawing shrinks to the inset box', { width: 4000, height: 3000 }, { width: 1000, height: 800 }, 24],
    ['a small drawing is never enlarged', { width: 200, height: 100 }, { width: 1000, height: 800 }, 100],
    ['a drawing without width shows at 100 %', { width: 0, height: 100 }, { width: 1000, height: 800 }, 100],
    ['a viewport narrower than the inset gives the smallest zoom', { width: 500, height: 500 }, { width: 10, height: 10 }, 10],
  ])('fit: %s', (_name, drawing, viewport, expected) => {
    expect(fitZoom(drawing, viewport)).toBe(expected);
  });

  // At the fit the drawing never scrolls: the content is exactly the viewport, whichever way the
  // percent would round.
  it.each([
    ['45.5 % would round up', { width: 1000, height: 100 }, { width: 479, height: 800 }, 45],
    ['a ratio just under a whole percent', { width: 1920, height: 1080 }, { width: 446, height: 586 }, 21],
    ['a fractional viewport', { width: 1000, height: 100 }, { width: 479.6, height: 800.3 }, 45],
    ['a tall drawing bound by the height', { width: 100, height: 1000 }, { width: 800, height: 479 }, 45],
    ['an exact ratio in floating point', { width: 1000, height: 100 }, { width: 314, height: 800 }, 29],
  ])('fit without scrolling: %s', (_name, drawing, viewport, expected) => {
    const zoom = fitZoom(drawing, viewport);
    expect(zoom).toBe(expected);
    expect(scrollContentSize(canvasRectAt(drawing, viewport, zoom), viewport)).toEqual(viewport);
  });

  it('centres a canvas that fits and starts one that does not at the inset', () => {
    expect(canvasRectAt({ width: 200, height: 100 }, { width: 1000, height: 800 }, 100)).toEqual({
      left: 400,
      top: 350,
      width: 200,
      height: 100,
    });
    expect(canvasRectAt({ width: 4000, height: 300 }, { width: 1000, height: 800 }, 50)).toEqual({
      left: 12,
      top: 325,
      width: 2000,
      height: 150,
    });
    expect(canvasRectAt({ width: 1, height: 1 }, { width: 100, height: 100 }, 10)).toMatchObject({ width: 1, height: 1 });
  });
});

describe('the own-percent field', () => {
  it.each([
    ['', 10],
    ['   ', 10],
    ['1,5', 10],
    ['250%', 250],
    [' 75 % ', 75],
    ['-5', 10],
    ['99999', 1000],
    ['12.6', 13],
    ['abc', null],
    ['%', null],
    ['1-2', null],
    ['1.2.3', null],
    ['-', null],
    ['.', null],
  ])('%j -> %s', (text, expected) => {
    expect(parseCustomZoom(text)).toBe(expected);
  });
});

describe('wheel and pinch', () => {
  it('zooms in on wheel up and out otherwise', () => {
    expect(wheelFactor(-3)).toBe(1.1);
    expect(wheelFactor(3)).toBeCloseTo(1 / 1.1);
    expect(wheelFactor(0)).toBeCloseTo(1 / 1.1);
  });

  it('folds three notches of one frame into one zoom by 1.1 cubed', () => {
    let waiting: ZoomRequest | null = null;
    for (let i = 0; i < 3; i += 1) waiting = mergeZoomRequest(waiting, { kind: 'factor', clientX: 5, clientY: 6, factor: wheelFactor(-1) });
    expect(waiting).toMatchObject({ kind: 'factor', clientX: 5, clientY: 6 });
    expect(resolveZoomRequest(100, waiting!)).toBe(133);
  });

  it('lets a percent request replace a waiting factor', () => {
    const merged = mergeZoomRequest(
      { kind: 'factor', clientX: 0, clientY: 0, factor: 2 },
      { kind: 'percent', clientX: 1, clientY: 1, percent: 300 },
    );
    expect(resolveZoomRequest(100, merged)).toBe(300);
  });

  it('keeps the drawing point under the pointer', () => {
    const before = { left: 12, top: 12, width: 1000, height: 500 };
    const after = { left: 12, top: 12, width: 2000, height: 1000 };
    const scroll = anchoredScroll({ scrollLeft: 100, scrollTop: 0 }, { x: 300, y: 200 }, before, after);
    // The point at content x 400 (39.3 % into the canvas) stays under the pointer at 300.
    expect(scroll.scrollLeft + 300 - after.left).toBeCloseTo(((100 + 300 - 12) / 1000) * 2000);
    expect(scroll.scrollTop).toBeCloseTo(12 + ((200 - 12) / 500) * 1000 - 200);
  });

  it('scales a pinch from its start and ignores unusable scales', () => {
    const start = { startPercent: 50, lastPercent: 50, updates: 0 };
    expect(pinchUpdate(start, 3)).toEqual({ startPercent: 50, lastPercent: 150, updates: 1 });
    expect(pinchUpdate(start, 0)).toEqual({ startPercent: 50, lastPercent: 50, updates: 1 });
    expect(pinchUpdate(start, Number.NaN).lastPercent).toBe(50);
  });

  it.each([
    [{ label: 'main', phase: 'begin', scale: 1, x: 2, y: 3 }, true],
    [{ label: 'main', phase: 'twist', scale: 1, x: 2, y: 3 }, false],
    [{ label: 'main', phase: 'update', scale: '1', x: 2, y: 3 }, false],
    [{ label: 'main', phase: 'end', scale: 1, x: Number.NaN, y: 3 }, false],
    [{ phase: 'end', scale: 1, x: 1, y: 3 }, false],
    [null, false],
  ])('reads a pinch payload %j: %s', (payload, valid) => {
    expect(readPinchEvent(payload) !== null).toBe(valid);
  });
});

describe('the strip layout', () => {
  it('has the widths of its rows', () => {
    expect([ONE_ROW, TWO_ROWS, THREE_ROWS, FULL_LABELS]).toEqual([1122, 713, 434, 383]);
  });

  it.each([
    [1122, true, 0, false],
    [1121, false, 1, false],
    [713, false, 1, false],
    [712, false, 2, false],
    [434, false, 2, false],
    [433, false, 3, false],
    [383, false, 3, false],
    [382, false, 3, true],
  ])('available %i: inline %s, %i extra rows, icon Save %s', (available, inline, rows, shrink) => {
    const layout = stripLayoutFor(available + 20)!;
    expect(layout.groupsInline).toBe(inline);
    expect(layout.rows).toHaveLength(rows);
    expect(layout.shrinkLabels).toBe(shrink);
  });

  it('puts the groups into rows in order and ignores a width that is not positive', () => {
    expect(stripLayoutFor(500)!.rows).toEqual([['tools', 'sizes'], ['colors']]);
    expect(stripLayoutFor(20)).toBeNull();
    expect(stripLayoutFor(Number.NaN)).toBeNull();
  });

  it.each([
    [false, false, false, 335],
    [true, false, false, 535],
    [false, true, false, 463],
    [true, true, false, 663],
    [true, true, true, 335],
  ])('too-short buttons: window %s, dirty %s, trashed %s are icons below %i', (windowAction, dirty, trashed, edge) => {
    const options = { windowAction, dirty, trashed };
    expect(tooShortIconOnlyFor(edge - 1 + 20, options)).toBe(true);
    expect(tooShortIconOnlyFor(edge + 20, options)).toBe(false);
  });
});

describe('too short', () => {
  const at = (h: number) => ({ viewportHeight: h, stripHeight: 40, extraRows: 0, rowsShown: false, fullscreen: false });

  it('turns on below 260 and off again only from 276', () => {
    let state = false;
    const seen = [300, 259, 270, 275, 276].map((h) => (state = nextTooShort(state, at(h))));
    expect(seen).toEqual([false, true, true, true, false]);
  });

  it('counts the extra rows edit mode would add, and is never on in fullscreen', () => {
    const viewing = { viewportHeight: 330, stripHeight: 40, extraRows: 2, rowsShown: false, fullscreen: false };
    expect(nextTooShort(false, viewing)).toBe(true);
    expect(nextTooShort(false, { ...viewing, rowsShown: true })).toBe(false);
    expect(nextTooShort(true, { ...viewing, fullscreen: true })).toBe(false);
  });
});

describe('size presets at the displayed scale', () => {
  it.each([
    ['L on a 2000 px drawing shown 1000 px wide', 'L', false, 2000, 1000, { strokeWidth: 16 }],
    ['S at one decimal', 'S', false, 1000, 300, { strokeWidth: 6.7 }],
    ['text M at a whole size', 'M', true, 1000, 300, { fontSize: 67 }],
    ['before the canvas has a width', 'M', false, 1000, 0, { strokeWidth: 4 }],
  ] as const)('%s', (_name, preset, text, drawingWidth, shown, patch) => {
    expect(sizeStylePatch(preset, text, drawingWidth, shown)).toEqual(patch);
  });
});
