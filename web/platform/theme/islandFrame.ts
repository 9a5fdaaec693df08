// The islands' elevation and border as one nine-slice image. A blurred box-shadow is drawn anew
// each time anything under it repaints: WebKit blurs the whole shadow, not the repainted part, so
// every key typed into a note repainted the editor's island shadow (most of the cost of a key in a
// large note). An image is blurred once and then only copied; sliced at the corners and stretched
// along the edges it gives the same pixels as the shadow and the 1 px border it replaces.

/** One layer of a CSS box-shadow: offset, blur radius and colour. */
export interface ShadowLayer {
  x: number;
  y: number;
  blur: number;
  color: string;
}

/** What the islands' border-image properties take. */
export interface IslandFrame {
  /** The image, as a CSS url() value. */
  image: string;
  /** How far the image reaches beyond the border box, in pixels. */
  outset: number;
  /** The width of the corner slices, in image pixels and CSS pixels alike. */
  slice: number;
}

const LENGTH = /^(-?\d+(?:\.\d+)?)(?:px)?$/;

/**
 * The layers of a box-shadow text of the form the theme uses ("x y blur colour", comma-separated,
 * colours possibly with commas inside parentheses). Throws on inset shadows, spreads and units
 * other than px, which the frame does not draw.
 */
export function parseShadow(text: string): ShadowLayer[] {
  const layers: string[] = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i];
    if (c === '(') depth += 1;
    else if (c === ')') depth -= 1;
    else if (c === ',' && depth === 0) {
      layers.push(text.slice(start, i));
      start = i + 1;
    }
  }
  layers.push(text.slice(start));
  return layers.map((layer) => {
    const trimmed = layer.trim();
    const colourAt = trimmed.search(/(?:rgba?|hsla?)\(|#/);
    if (colourAt <= 0) throw new Error(`a shadow layer without a trailing colour: "${trimmed}"`);
    const lengths = trimmed.slice(0, colourAt).trim().split(/\s+/);
    if (lengths.length !== 3) throw new Error(`a shadow layer that is not "x y blur colour": "${trimmed}"`);
    const [x, y, blur] = lengths.map((length) => {
      const match = LENGTH.exec(length);
      if (!match) throw new Error(`a shadow length that is not in pixels: "${length}"`);
      return Number(match[1]);
    }) as [number, number, number];
    if (blur < 0) throw new Error(`a negative blur radius: "${trimmed}"`);
    return { x, y, blur, color: trimmed.slice(colourAt).trim() };
  });
}

const escapeAttribute = (value: string) => value.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

/**
 * The frame of an island whose border box has the given corner radius and a 1 px border of the
 * given colour, casting the given box-shadow. The image is the border box with an outset margin
 * around it; the box itself is 2 px longer than its two corners, so the middle slices are straight
 * runs of the edges. A shadow layer is the box moved by its offset and blurred by a Gaussian of
 * half its blur radius (as CSS defines it), cut away under the box.
 */
export function islandFrame(shadow: string, radius: number, borderColor: string): IslandFrame {
  const layers = parseShadow(shadow);
  // A Gaussian of deviation blur/2 has faded to nothing visible at 1.5 × blur.
  const outset = Math.max(1, ...layers.map((l) => Math.max(Math.abs(l.x), Math.abs(l.y)) + Math.ceil(1.5 * l.blur)));
  const box = 2 * radius + 4;
  const size = 2 * outset + box;
  const rect = (x: number, y: number, w: number, h: number, r: number, rest: string) =>
    `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${r}" ${rest}/>`;
  const region = `filterUnits="userSpaceOnUse" x="0" y="0" width="${size}" height="${size}"`;
  const filters = layers
    .map((l, i) => (l.blur > 0 ? `<filter id="b${i}" ${region}><feGaussianBlur stdDeviation="${l.blur / 2}"/></filter>` : ''))
    .join('');
  const mask =
    `<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="${size}" height="${size}">` +
    `${rect(0, 0, size, size, 0, 'fill="#fff"')}${rect(outset, outset, box, box, radius, 'fill="#000"')}</mask>`;
  const shadows = layers
    .map((l, i) =>
      rect(outset + l.x, outset + l.y, box, box, radius, `fill="${escapeAttribute(l.color)}"${l.blur > 0 ? ` filter="url(#b${i})"` : ''}`),
    )
    .join('');
  // The border: the box less the box 1 px smaller (inner radius 1 px smaller), as CSS draws it.
  const ring =
    `<mask id="r" maskUnits="userSpaceOnUse" x="0" y="0" width="${size}" height="${size}">` +
    `${rect(outset, outset, box, box, radius, 'fill="#fff"')}${rect(outset + 1, outset + 1, box - 2, box - 2, Math.max(0, radius - 1), 'fill="#000"')}</mask>`;
  const border = rect(outset, outset, box, box, 0, `fill="${escapeAttribute(borderColor)}" mask="url(#r)"`);
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}">` +
    `<defs>${filters}${mask}${ring}</defs><g mask="url(#m)">${shadows}</g>${border}</svg>`;
  return { image: `url("data:image/svg+xml,${encodeURIComponent(svg)}")`, outset, slice: outset + radius + 1 };
}
