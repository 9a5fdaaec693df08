import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  arrowHeadLength,
  arrowHeadPoints,
  colorTokenHex,
  effectiveStrokeWidth,
  geometryBounds,
  geometryJson,
  haloColor,
  inkForLuminance,
  layoutText,
  meanLuminance,
  nextZ,
  readGeometry,
  readStyle,
  toAnnotation,
  translateGeometry,
  type AnnotationGeometry,
} from './index';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('geometry JSON', () => {
  it('reads each kind whatever the key order and writes kind first', () => {
    const stored = [
      '{"kind":"rect","x":412.5,"y":130,"w":268,"h":91.25}',
      '{"y1":60,"x2":310.75,"kind":"arrow","x1":40,"y2":188}',
      '{"kind":"freehand","points":[[10,12],[12.5,15],[16,19.25]]}',
      '{"y":48,"kind":"text","x":220}',
    ];
    const written = stored.map((text) => JSON.stringify(geometryJson(readGeometry(JSON.parse(text))!)));
    expect(written).toEqual([
      '{"kind":"rect","x":412.5,"y":130,"w":268,"h":91.25}',
      '{"kind":"arrow","x1":40,"y1":60,"x2":310.75,"y2":188}',
      '{"kind":"freehand","points":[[10,12],[12.5,15],[16,19.25]]}',
      '{"kind":"text","x":220,"y":48}',
    ]);
  });

  it.each([
    ['an unknown kind', { kind: 'star', x: 1, y: 2 }],
    ['a missing field', { kind: 'ellipse', x: 1, y: 2, w: 3 }],
    ['a text number', { kind: 'line', x1: '1', y1: 2, x2: 3, y2: 4 }],
    ['a non-finite number', { kind: 'text', x: null, y: 2 }],
    ['a malformed point', { kind: 'freehand', points: [[1, 2], [3]] }],
    ['an array', [1, 2]],
  ])('refuses %s', (_label, value) => {
    expect(readGeometry(value)).toBeNull();
  });

  it('types a stored record only when its type matches its geometry', () => {
    const record = {
      id: 'a',
      drawingId: 'd',
      type: 'rect',
      geometry: { kind: 'rect', x: 0, y: 0, w: 5, h: 5 },
      style: { colorToken: 'coral', strokeWidth: 'thick', halo: false, extra: 1 },
      text: null,
      z: 0,
      createdAt: 1,
      updatedAt: 1,
      deviceId: 'dev',
      localSeq: 3,
      isDeleted: false,
    };
    expect(toAnnotation(record)?.style).toEqual({ colorToken: 'coral', strokeWidth: 0, halo: false, extra: 1 });
    expect(toAnnotation({ ...record, type: 'ellipse' })).toBeNull();
    expect(readStyle('nope')).toEqual({ colorToken: '', strokeWidth: 0 });
  });
});

describe('geometric rules', () => {
  it('counts a stroke width of 0 or less as 1', () => {
    expect([4, 0.5, 0, -3].map((strokeWidth) => effectiveStrokeWidth({ strokeWidth }))).toEqual([4, 0.5, 1, 1]);
    expect(effectiveStrokeWidth({})).toBe(1);
  });

  it('makes arrow heads at least 6 × scale long', () => {
    expect([arrowHeadLength(1, 1), arrowHeadLength(4, 1), arrowHeadLength(1, 2)]).toEqual([6, 12, 12]);
    const [tip, left, right] = arrowHeadPoints({ x1: 0, y1: 0, x2: 10, y2: 0 }, 10);
    expect(tip).toEqual([10, 0]);
    expect(left[0]).toBeCloseTo(10 - 10 * Math.cos(Math.PI / 7));
    expect(left[1]).toBeCloseTo(10 * Math.sin(Math.PI / 7));
    expect(right[1]).toBeCloseTo(-10 * Math.sin(Math.PI / 7));
  });

  it('splits text at every line break and keeps empty lines', () => {
    const layout = layoutText('one\r\n\rthree\nfour', 20);
    expect(layout.lineHeight).toBe(26);
    expect(layout.lines.map((line) => [line.text, line.offset])).toEqual([
      ['one', 0],
      ['', 26],
      ['three', 52],
      ['four', 78],
    ]);
  });

  it('moves and bounds every kind', () => {
    const shapes: AnnotationGeometry[] = [
      { kind: 'rect', x: 1, y: 2, w: -3, h: 4 },
      { kind: 'arrow', x1: 5, y1: 9, x2: 1, y2: 2 },
      {
        kind: 'freehand',
        points: [
          [3, 3],
          [1, 7],
          [4, 5],
        ],
      },
      { kind: 'text', x: 7, y: 8 },
    ];
    expect(shapes.map((g) => geometryBounds(translateGeometry(g, 10, -1)))).toEqual([
      { x: 11, y: 1, width: -3, height: 4 },
      { x: 11, y: 1, width: 4, height: 7 },
      { x: 11, y: 2, width: 3, height: 4 },
      { x: 17, y: 7, width: 0, height: 0 },
    ]);
    expect(geometryBounds({ kind: 'freehand', points: [] })).toEqual({ x: 0, y: 0, width: 0, height: 0 });
  });

  it('stacks a new annotation above the last', () => {
    expect(nextZ([])).toBe(0);
    expect(nextZ([{ z: 2 }, { z: 7 }])).toBe(8);
  });
});

describe('palette', () => {
  it('halos ink in the other ink and colours in the default ink', () => {
    expect(haloColor('ink-light', 'ink-light')).toBe('#1c1b20');
    expect(haloColor('ink-light', 'coral')).toBe('#ececef');
    expect(haloColor('ink-dark', 'ink-dark')).toBe('#ececef');
  });

  it('draws an unknown token, the swatch name "default" too, in ink-dark and says so', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(colorTokenHex('sky')).toBe('#2b7fd4');
    expect(log).not.toHaveBeenCalled();
    expect(colorTokenHex('default')).toBe('#1c1b20');
    expect(log).toHaveBeenCalledWith('domain/annotationPalette: unknown colorToken "default", falling back to ink-dark');
  });

  it('picks the ink from the luminance of a region', () => {
    const grey = { data: [128, 128, 128, 255, 127, 127, 127, 0], width: 2, height: 1 };
    expect(meanLuminance({ data: [], width: 0, height: 0 })).toBe(1);
    expect(meanLuminance(grey)).toBeCloseTo(127.5 / 255);
    expect([inkForLuminance(0.5), inkForLuminance(0.49), inkForLuminance(meanLuminance({ data: [], width: 0, height: 3 }))]).toEqual([
      'ink-dark',
      'ink-light',
      'ink-dark',
    ]);
  });
});
