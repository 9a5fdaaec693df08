// The drawing rules of the canvas: scale and presets, Shift snapping, what each tool keeps, the
// resize handles and the one change a gesture makes.

import { describe, expect, it } from 'vitest';
import type { AnnotationGeometry, Point, SizePreset } from '../drawings/annotations';
import {
  beginMove,
  beginResize,
  canvasScale,
  dragGesture,
  endGesture,
  mapPointer,
  newShapeStyle,
  presetFontSize,
  presetStrokeWidth,
  pressOnBackground,
  selectionHandles,
  snapAngle,
  snapSegmentEnd,
  type DrawingTool,
  type GestureOp,
  type GestureOutcome,
} from './index';

/** Presses with the tool at the first point, drags through the rest (Shift as given) and releases. */
function draw(tool: DrawingTool, points: readonly Point[], shift = false): GestureOutcome {
  const [first, ...rest] = points;
  const press = pressOnBackground(tool, first ?? [0, 0]);
  if (press.kind !== 'gesture') throw new Error(`${tool} started no gesture`);
  let op: GestureOp = press.op;
  let live: AnnotationGeometry | null = press.live;
  for (const q of rest) ({ op, live } = dragGesture(op, q, shift));
  return endGesture(op, live);
}

function added(outcome: GestureOutcome): AnnotationGeometry {
  if (outcome.kind !== 'add') throw new Error(`expected an added shape, got ${outcome.kind}`);
  return outcome.geometry;
}

describe('scale and presets', () => {
  it.each<[SizePreset, number, number, number]>([
    ['M', 2, 8, 40],
    ['S', 1.333, 2.7, 19],
    ['L', 1, 8, 28],
    ['S', 0.5, 1, 7],
  ])('preset %s at scale %s gives stroke %s and font %s', (preset, scale, stroke, font) => {
    expect(presetStrokeWidth(preset, scale)).toBe(stroke);
    expect(presetFontSize(preset, scale)).toBe(font);
  });

  it('starts a shape from the pending style with the preset stroke, keeping the rest', () => {
    expect(newShapeStyle({ colorToken: 'coral', strokeWidth: 99, halo: false }, 'M', 2)).toEqual({
      colorToken: 'coral',
      strokeWidth: 8,
      halo: false,
    });
  });

  it('measures drawing pixels per CSS pixel, and 1 for an element without width', () => {
    expect(canvasScale(1600, 800)).toBe(2);
    expect(canvasScale(1600, 0)).toBe(1);
  });

  it('maps client positions without clamping, and everything to the origin on an empty element', () => {
    const box = { left: 10, top: 20, width: 200, height: 100 };
    expect(mapPointer(110, 70, box, 400, 300)).toEqual([200, 150]);
    expect(mapPointer(-90, 220, box, 400, 300)).toEqual([-200, 600]);
    expect(mapPointer(110, 70, { ...box, width: 0 }, 400, 300)).toEqual([0, 0]);
  });
});

describe('boxes', () => {
  it.each<[string, Point, Point, boolean, object]>([
    ['dragged up-left, normalised', [100, 100], [40, 160], false, { x: 40, y: 100, w: 60, h: 60 }],
    ['a square with Shift, laid towards the pointer', [0, 0], [50, -20], true, { x: 0, y: -20, w: 20, h: 20 }],
    ['a square with Shift to the upper left', [100, 100], [70, 40], true, { x: 70, y: 70, w: 30, h: 30 }],
  ])('%s', (_name, start, end, shift, box) => {
    expect(added(draw('rect', [start, end], shift))).toEqual({ kind: 'rect', ...box });
    expect(added(draw('ellipse', [start, end], shift))).toEqual({ kind: 'ellipse', ...box });
  });

  it.each<[string, DrawingTool, Point[]]>([
    ['a click with the rectangle tool', 'rect', [[5, 5]]],
    [
      'a rectangle under 1 pixel high',
      'rect',
      [
        [5, 5],
        [50, 5.5],
      ],
    ],
    [
      'an ellipse under 1 pixel wide',
      'ellipse',
      [
        [5, 5],
        [5.9, 50],
      ],
    ],
    [
      'a line shorter than 1',
      'line',
      [
        [5, 5],
        [5.6, 5.6],
      ],
    ],
    ['an arrow click', 'arrow', [[5, 5]]],
    ['a freehand tap', 'freehand', [[5, 5]]],
    [
      'a freehand wobble under the point spacing',
      'freehand',
      [
        [5, 5],
        [6, 6],
        [5.5, 6.2],
      ],
    ],
  ])('%s adds nothing', (_name, tool, points) => {
    expect(draw(tool, points)).toEqual({ kind: 'nothing' });
  });
});

describe('segments with Shift', () => {
  it('ends on the snapped direction at the projected length', () => {
    expect(snapSegmentEnd([0, 0], [100, 10])).toEqual([100, 0]);
    const [x, y] = snapSegmentEnd([0, 0], [100, 40]);
    expect(x).toBeCloseTo(92.32, 2);
    expect(y).toBeCloseTo(53.3, 2);
    expect(Math.hypot(x, y)).toBeCloseTo(106.6, 1);
    expect(snapSegmentEnd([10, 10], [10, 90])).toEqual([10, 90]);
  });

  it('points backwards when the pointer is behind the snapped direction', () => {
    // 170 degrees snaps to 180; the end lies left of the start.
    const [x, y] = snapSegmentEnd([0, 0], [-100, 17.6]);
    expect(x).toBeCloseTo(-100, 6);
    expect(y).toBe(0);
  });

  it.each<[number, number]>([
    [0, 0],
    [14, 0],
    [16, 30],
    [37, 30],
    [37.6, 45],
    [52.5, 45],
    [89, 90],
    [-44, -45],
    [-100, -90],
    [179, 180],
    [-179, 180],
    [-166, 180],
    [-164, -150],
    [165, 150],
    [164, 150],
  ])('%s degrees snaps to %s (the earlier angle wins a tie)', (degrees, snapped) => {
    const radians = (degrees * Math.PI) / 180;
    expect(snapAngle(Math.cos(radians), Math.sin(radians))).toBe(snapped);
  });

  it('makes an arrow the same way, its head at the end', () => {
    expect(
      added(
        draw('arrow', [
          [40, 60],
          [310.75, 188],
        ]),
      ),
    ).toEqual({ kind: 'arrow', x1: 40, y1: 60, x2: 310.75, y2: 188 });
  });
});

describe('freehand', () => {
  it('keeps points at least 2 drawing pixels apart', () => {
    const g = added(
      draw('freehand', [
        [0, 0],
        [1, 1],
        [2, 0],
        [3, 0],
        [3, 1.5],
        [6, 4],
      ]),
    );
    expect(g).toEqual({
      kind: 'freehand',
      points: [
        [0, 0],
        [2, 0],
        [6, 4],
      ],
    });
  });
});

describe('tools on the background', () => {
  it.each<[DrawingTool, string]>([
    ['select', 'clear-selection'],
    ['text', 'nothing'],
    ['pan', 'nothing'],
    ['rect', 'gesture'],
    ['freehand', 'gesture'],
  ])('%s: %s', (tool, kind) => {
    expect(pressOnBackground(tool, [3, 4]).kind).toBe(kind);
  });
});

describe('move and resize', () => {
  const rect: AnnotationGeometry = { kind: 'rect', x: 10, y: 20, w: 100, h: 50 };

  it('moves by the pointer offset and changes nothing without movement', () => {
    const op = beginMove('a', rect, [50, 50]);
    expect(endGesture(op, null)).toEqual({ kind: 'nothing' });
    const { live } = dragGesture(op, [45, 80], false);
    expect(endGesture(op, live)).toEqual({ kind: 'update', id: 'a', origin: rect, geometry: { kind: 'rect', x: 5, y: 50, w: 100, h: 50 } });
  });

  it.each<[string, AnnotationGeometry, 'tl' | 'tr' | 'bl' | 'br' | 'start' | 'end', Point, AnnotationGeometry]>([
    ['a corner against the opposite one', rect, 'br', [200, 100], { kind: 'rect', x: 10, y: 20, w: 190, h: 80 }],
    ['a corner past its anchor flips the box', rect, 'tl', [150, 90], { kind: 'rect', x: 110, y: 70, w: 40, h: 20 }],
    ['an ellipse the same way', { ...rect, kind: 'ellipse' }, 'tr', [0, 0], { kind: 'ellipse', x: 0, y: 0, w: 10, h: 70 }],
    [
      'the start of a line',
      { kind: 'line', x1: 0, y1: 0, x2: 10, y2: 10 },
      'start',
      [-5, 3],
      { kind: 'line', x1: -5, y1: 3, x2: 10, y2: 10 },
    ],
    [
      'the tip of an arrow',
      { kind: 'arrow', x1: 0, y1: 0, x2: 10, y2: 10 },
      'end',
      [30, 40],
      { kind: 'arrow', x1: 0, y1: 0, x2: 30, y2: 40 },
    ],
    [
      'a freehand stroke scaled into the new box',
      {
        kind: 'freehand',
        points: [
          [0, 0],
          [10, 5],
          [20, 10],
        ],
      },
      'br',
      [40, 40],
      {
        kind: 'freehand',
        points: [
          [0, 0],
          [20, 20],
          [40, 40],
        ],
      },
    ],
    [
      'a flat freehand stroke keeps its flat axis',
      {
        kind: 'freehand',
        points: [
          [0, 5],
          [10, 5],
        ],
      },
      'tl',
      [-10, 0],
      {
        kind: 'freehand',
        points: [
          [-10, 0],
          [10, 0],
        ],
      },
    ],
  ])('%s', (_name, origin, handle, q, expected) => {
    const op = beginResize('a', origin, handle);
    if (op === null) throw new Error('no resize');
    expect(dragGesture(op, q, true).live).toEqual(expected);
  });

  it('starts nothing for a handle the kind does not have', () => {
    expect(beginResize('a', rect, 'start')).toBeNull();
    expect(beginResize('a', { kind: 'line', x1: 0, y1: 0, x2: 1, y2: 1 }, 'tl')).toBeNull();
    expect(beginResize('a', { kind: 'text', x: 0, y: 0 }, 'br')).toBeNull();
  });
});

describe('selection handles', () => {
  it('reach half the hit size outwards and at most a quarter of a small box inwards', () => {
    const zones = selectionHandles({ kind: 'rect', x: 100, y: 100, w: 20, h: 200 }, 24);
    expect(zones.map((z) => [z.handle, z.point, z.hit])).toEqual([
      ['tl', [100, 100], { x: 88, y: 88, width: 17, height: 24 }],
      ['tr', [120, 100], { x: 115, y: 88, width: 17, height: 24 }],
      ['bl', [100, 300], { x: 88, y: 288, width: 17, height: 24 }],
      ['br', [120, 300], { x: 115, y: 288, width: 17, height: 24 }],
    ]);
  });

  it('give segment ends squares no wider than two thirds of the segment', () => {
    const [start, end] = selectionHandles({ kind: 'arrow', x1: 0, y1: 0, x2: 30, y2: 0 }, 44);
    expect(start).toEqual({ handle: 'start', point: [0, 0], hit: { x: -10, y: -10, width: 20, height: 20 } });
    expect(end?.hit).toEqual({ x: 20, y: -10, width: 20, height: 20 });
  });

  it('frame a freehand stroke by its points and give text none', () => {
    const zones = selectionHandles(
      {
        kind: 'freehand',
        points: [
          [10, 10],
          [50, 30],
        ],
      },
      8,
    );
    expect(zones.map((z) => z.point)).toEqual([
      [10, 10],
      [50, 10],
      [10, 30],
      [50, 30],
    ]);
    expect(selectionHandles({ kind: 'text', x: 1, y: 2 }, 24)).toEqual([]);
  });
});
