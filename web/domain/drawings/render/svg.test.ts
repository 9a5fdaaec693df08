// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { drawingSvg } from './svg';
import { escapeXmlText, svgNumber, xmlAllowedText } from './svgText';

const drawing = { id: 'd1', hasBackdrop: true, background: 'sky', width: 640, height: 480.5 };

const annotation = (id: string, geometry: unknown, style: unknown, text: string | null = null) => ({ id, geometry, style, text });

describe('drawingSvg', () => {
  it('writes every kind, halo first, without backdrop or fill', () => {
    const svg = drawingSvg(
      drawing,
      [
        annotation('r', { kind: 'rect', x: 10, y: 20, w: 100, h: 50 }, { colorToken: 'coral', strokeWidth: 4, halo: true }),
        annotation('e', { kind: 'ellipse', x: 0, y: 0, w: -30, h: 20 }, { colorToken: 'sky', strokeWidth: 0, halo: false }),
        annotation('a', { kind: 'arrow', x1: 0, y1: 0, x2: 100, y2: 0 }, { colorToken: 'ink-light', strokeWidth: 1 }),
        annotation('l', { kind: 'line', x1: 1e-7, y1: -0.5, x2: 3, y2: 4 }, { colorToken: 'gray', strokeWidth: 2.5, halo: false }),
        annotation(
          'f',
          {
            kind: 'freehand',
            points: [
              [1, 2],
              [3.5, 4],
            ],
          },
          { colorToken: 'moss', strokeWidth: 2, halo: false },
        ),
        annotation('x', { kind: 'star', x: 1 }, { colorToken: 'plum', strokeWidth: 2 }),
        annotation('t', { kind: 'text', x: 5, y: 10 }, { colorToken: 'ink-dark', strokeWidth: 8, fontSize: 40 }, 'a<b & c>\r\n\r\nend'),
      ],
      { mode: 'dark', defaultInkToken: 'ink-dark' },
    );
    expect(svg).toBe(
      [
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 480.5" width="640" height="480.5">',
        '  <rect x="10" y="20" width="100" height="50" fill="none" stroke="#1c1b20" stroke-width="8"/>',
        '  <rect x="10" y="20" width="100" height="50" fill="none" stroke="#e2603f" stroke-width="4"/>',
        '  <ellipse cx="-15" cy="10" rx="15" ry="10" fill="none" stroke="#2b7fd4" stroke-width="1"/>',
        '  <line x1="0" y1="0" x2="100" y2="0" stroke="#1c1b20" stroke-width="5"/>',
        '  <polygon points="100,0 94.59418679258549,2.603302434705349 94.59418679258549,-2.603302434705349" fill="#1c1b20" stroke="#1c1b20" stroke-linejoin="round" stroke-width="5"/>',
        '  <line x1="0" y1="0" x2="100" y2="0" stroke="#ececef" stroke-width="1"/>',
        '  <polygon points="100,0 94.59418679258549,2.603302434705349 94.59418679258549,-2.603302434705349" fill="#ececef" stroke="#ececef" stroke-linejoin="round" stroke-width="1"/>',
        '  <line x1="0.0000001" y1="-0.5" x2="3" y2="4" stroke="#6b6875" stroke-width="2.5"/>',
        '  <polyline points="1,2 3.5,4" fill="none" stroke="#6f9440" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>',
        '  <text x="5" y="42" fill="#1c1b20" stroke="#ececef" stroke-width="8" paint-order="stroke" style="font: 40px Inter, sans-serif; white-space: pre"><tspan x="5" dy="0">a&lt;b &amp; c&gt;</tspan><tspan x="5" dy="52"> </tspan><tspan x="5" dy="52">end</tspan></text>',
        '</svg>',
      ].join('\n'),
    );
  });

  it('leaves characters XML 1.0 forbids out of the text, so the file always parses', () => {
    const text = 'bell\u0007 nul\u0000 tab\t lone\uD800 pair\uD83D\uDE00 end\uFFFE\uFFFF';
    const svg = drawingSvg(
      drawing,
      [annotation('t', { kind: 'text', x: 0, y: 0 }, { colorToken: 'sky', strokeWidth: 1, halo: false }, text)],
      {
        mode: 'light',
        defaultInkToken: 'ink-dark',
      },
    );
    expect(svg).toContain('<tspan x="0" dy="0">bell nul tab\t lone pair\uD83D\uDE00 end</tspan>');
    const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml');
    expect(parsed.getElementsByTagName('parsererror')).toHaveLength(0);
    expect(parsed.getElementsByTagName('tspan')[0]?.textContent).toBe('bell nul tab\t lone pair\uD83D\uDE00 end');
  });

  it('draws a text of forbidden characters only as one blank', () => {
    const svg = drawingSvg(
      drawing,
      [annotation('t', { kind: 'text', x: 0, y: 0 }, { colorToken: 'sky', strokeWidth: 1, halo: false }, '\u0001\u0002')],
      {
        mode: 'light',
        defaultInkToken: 'ink-dark',
      },
    );
    expect(svg).toContain('<tspan x="0" dy="0"> </tspan>');
  });
});

describe('SVG text pieces', () => {
  it.each([
    [0, '0'],
    [-0, '0'],
    [12.5, '12.5'],
    [-3, '-3'],
    [1e-7, '0.0000001'],
    [-1.5e-8, '-0.000000015'],
    [1e21, '1000000000000000000000'],
    [2.5e22, '25000000000000000000000'],
    [0.1 + 0.2, '0.30000000000000004'],
  ])('writes %s as %s', (value, text) => {
    expect(svgNumber(value)).toBe(text);
  });

  it('escapes markup and drops what XML cannot carry', () => {
    expect(escapeXmlText('<a href="x">&amp;</a>')).toBe('&lt;a href="x"&gt;&amp;amp;&lt;/a&gt;');
    expect(xmlAllowedText('a\u000Bb\u001Fc\r\nd\uDFFF')).toBe('abc\r\nd');
  });
});
