// Colour arithmetic of the theme: mixing two hexadecimal sRGB colours and the ten-step primary scale.

function channels(hex: string): [number, number, number] {
  const m = /^#([0-9a-f]{6})$/i.exec(hex);
  if (m === null) throw new Error(`not a #rrggbb colour: ${hex}`);
  const n = Number.parseInt(m[1] ?? '', 16);
  return [(n >> 16) & 0xff, (n >> 8) & 0xff, n & 0xff];
}

/** a mixed with b by t: each channel a + (b − a) × t, rounded half up, as two lower-case hex digits. */
export function mix(a: string, b: string, t: number): string {
  const ca = channels(a);
  const cb = channels(b);
  return `#${ca
    .map((v, i) => Math.floor(v + ((cb[i] ?? 0) - v) * t + 0.5))
    .map((v) => v.toString(16).padStart(2, '0'))
    .join('')}`;
}

/** Ten steps from the base: lighter by 0.92 … 0.16 towards white, the base, darker by 0.12 … 0.36. */
export function primaryScale(base: string): string[] {
  const c = base.toLowerCase();
  return [
    ...[0.92, 0.84, 0.68, 0.52, 0.34, 0.16].map((t) => mix(c, '#ffffff', t)),
    c,
    ...[0.12, 0.24, 0.36].map((t) => mix(c, '#000000', t)),
  ];
}
