import { describe, expect, it } from 'vitest';
import { classifyTouchTail, dominantDirection, withSample, type TailInput, type TouchTrack } from './zoneTouchWheel';

const track = (over: Partial<TouchTrack> = {}): TouchTrack => ({
  startedAt: 0,
  zoneOffsetAtStart: 0,
  innerOffsetAtStart: null,
  samples: [
    { along: 30, across: 2 },
    { along: 25, across: 0 },
    { along: 20, across: 5 },
  ],
  stepped: false,
  ...over,
});

const tail = (over: Partial<TailInput>): TailInput => ({
  track: track(),
  orientation: 'row',
  zoneOffset: 200,
  innerOffset: null,
  lastSnapPoint: 664,
  tailSpeed: 1500,
  ...over,
});

describe('dominantDirection', () => {
  it.each([
    [
      'mostly forward',
      [
        { along: 5, across: 1 },
        { along: 3, across: 0 },
        { along: -2, across: 0 },
      ],
      1,
    ],
    [
      'mostly back',
      [
        { along: -5, across: 1 },
        { along: -3, across: 0 },
      ],
      -1,
    ],
    [
      'a tie',
      [
        { along: 5, across: 0 },
        { along: -5, across: 0 },
      ],
      null,
    ],
    [
      'mostly across',
      [
        { along: 1, across: 8 },
        { along: 0, across: 3 },
        { along: 4, across: 1 },
      ],
      null,
    ],
    ['no samples', [], null],
  ] as const)('%s', (_name, samples, expected) => {
    expect(dominantDirection(samples)).toBe(expected);
  });

  it('keeps only the last eight samples', () => {
    let t = track({ samples: [] });
    for (let i = 0; i < 12; i += 1) t = withSample(t, { along: i, across: 0 });
    expect(t.samples.map((s) => s.along)).toEqual([4, 5, 6, 7, 8, 9, 10, 11]);
  });
});

describe('classifyTouchTail', () => {
  it.each<[string, Partial<TailInput>, unknown]>([
    ['no finger was tracked', { track: null }, { kind: 'native', reason: 'no-finger' }],
    ['the touch already stepped', { track: track({ stepped: true }) }, { kind: 'swallow', reason: 'stepped' }],
    ['a fast fling steps forward', {}, { kind: 'fling', direction: 1 }],
    ['a fling slower than 1000 settles', { tailSpeed: 999 }, { kind: 'swallow', reason: 'slow' }],
    [
      'a zone that moved without a direction settles',
      { track: track({ samples: [{ along: 1, across: 9 }] }) },
      { kind: 'swallow', reason: 'off-axis' },
    ],
    [
      'a still zone at its start, pushed back, swallows',
      { zoneOffset: 0, track: track({ zoneOffsetAtStart: 0, samples: [{ along: -20, across: 0 }] }) },
      { kind: 'swallow', reason: 'edge' },
    ],
    [
      'a still zone at the end it points to swallows',
      { zoneOffset: 664, track: track({ zoneOffsetAtStart: 664 }) },
      { kind: 'swallow', reason: 'edge' },
    ],
    [
      'a still zone in the middle lets the content scroll',
      { zoneOffset: 300, track: track({ zoneOffsetAtStart: 300 }) },
      { kind: 'native', reason: 'zone-still' },
    ],
    [
      'a still column zone whose inner scroller moved scrolls natively',
      { orientation: 'column', zoneOffset: 664, innerOffset: 50, track: track({ zoneOffsetAtStart: 664, innerOffsetAtStart: 0 }) },
      { kind: 'native', reason: 'zone-still' },
    ],
  ])('%s', (_name, over, expected) => {
    expect(classifyTouchTail(tail(over))).toEqual(expected);
  });
});
