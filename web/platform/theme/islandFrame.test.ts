import { describe, expect, it } from 'vitest';
import { createAppTheme } from './createAppTheme';
import { islandFrame, parseShadow } from './islandFrame';
import { ELEVATION } from './tokens';

describe('parseShadow', () => {
  it.each<[string, ReturnType<typeof parseShadow>]>([
    [
      ELEVATION.light.island,
      [
        { x: 0, y: 1, blur: 2, color: 'rgba(0, 0, 0, 0.04)' },
        { x: 0, y: 4, blur: 16, color: 'rgba(0, 0, 0, 0.05)' },
      ],
    ],
    ['-2px 3 0.5px #00000020', [{ x: -2, y: 3, blur: 0.5, color: '#00000020' }]],
    ['0 0 4px hsla(0, 0%, 0%, 0.2)', [{ x: 0, y: 0, blur: 4, color: 'hsla(0, 0%, 0%, 0.2)' }]],
  ])('reads %s', (text, layers) => {
    expect(parseShadow(text)).toEqual(layers);
  });

  it.each([
    ['inset 0 1px 2px #000', 'not "x y blur colour"'],
    ['0 1px 2px 3px #000', 'not "x y blur colour"'],
    ['0 1px #000', 'not "x y blur colour"'],
    ['0 1em 2px #000', 'not in pixels'],
    ['0 1px -2px #000', 'negative blur'],
    ['0 1px 2px', 'without a trailing colour'],
  ])('refuses %s', (text, message) => {
    expect(() => parseShadow(text)).toThrow(message);
  });
});

describe('islandFrame', () => {
  it('reaches as far as the widest blur and its offset, with corners one pixel past the radius', () => {
    const frame = islandFrame(ELEVATION.light.island, 20, '#e4e2ea');
    // The 16 px blur moved 4 px down fades out within 24 + 4 px.
    expect(frame.outset).toBe(28);
    expect(frame.slice).toBe(28 + 20 + 1);
    const svg = decodeURIComponent(frame.image.slice('url("data:image/svg+xml,'.length, -'")'.length));
    // The image is the box (2 px longer than its corners) with the outset around it.
    expect(svg).toContain(`width="${2 * 28 + 44}" height="${2 * 28 + 44}"`);
    expect(svg).toContain('stdDeviation="8"');
    expect(svg).toContain('fill="#e4e2ea"');
  });

  it('is published for each scheme with its own shadow and border colour', () => {
    const { mantineTheme, cssVariablesResolver } = createAppTheme({ cssVarPrefix: 'kelpa' });
    const resolved = cssVariablesResolver(mantineTheme as never);
    const light = resolved.light as Record<string, string>;
    const dark = resolved.dark as Record<string, string>;
    expect(light['--kelpa-island-frame']).toBe(islandFrame(ELEVATION.light.island, 20, '#e4e2ea').image);
    expect(dark['--kelpa-island-frame']).toBe(islandFrame(ELEVATION.dark.island, 20, '#2a2930').image);
    expect(light['--kelpa-island-frame-outset']).toBe('28px');
    expect(light['--kelpa-island-frame-width']).toBe('49px');
    expect(light['--kelpa-island-frame-slice']).toBe('49');
  });
});
