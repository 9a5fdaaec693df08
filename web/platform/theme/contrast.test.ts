import { defaultCssVariablesResolver, DEFAULT_THEME, mergeMantineTheme, type MantineTheme } from '@mantine/core';
import { describe, expect, it } from 'vitest';
import { contrastRatio, parseColour } from './contrast';
import { createAppTheme } from './createAppTheme';
import { COLOR_KEYS } from './tokens';

const { mantineTheme, cssVariablesResolver, highContrastVariables } = createAppTheme({ cssVarPrefix: 'kelpa' });
const theme = mergeMantineTheme(DEFAULT_THEME, mantineTheme) as MantineTheme;
const library = defaultCssVariablesResolver(theme);
const ours = cssVariablesResolver(theme);

type Variant = 'light' | 'dark' | 'light high contrast' | 'dark high contrast';
const VARIANTS: readonly Variant[] = ['light', 'dark', 'light high contrast', 'dark high contrast'];

/** A custom property's value in a variant, following var() to a colour the way the page's cascade does. */
function resolve(variant: Variant, name: string): string {
  const scheme = variant.startsWith('dark') ? 'dark' : 'light';
  const layers: Readonly<Record<string, string>>[] = [
    variant.endsWith('high contrast') ? highContrastVariables : {},
    ours[scheme],
    library[scheme],
    ours.variables,
    library.variables,
  ];
  let value = name.startsWith('--') ? `var(${name})` : name;
  for (let hops = 0; hops < 20; hops++) {
    const reference = /^var\((--[\w-]+)\)$/.exec(value.trim());
    if (reference === null) return value;
    const found = layers.map((layer) => layer[reference[1]!]).find((v) => v !== undefined);
    if (found === undefined) throw new Error(`${variant}: ${reference[1]} is not defined`);
    value = found;
  }
  throw new Error(`${variant}: ${name} does not resolve`);
}

const CARDS = COLOR_KEYS.map((key) => `--kelpa-card-${key}`);
const SURFACES = ['--kelpa-surface', '--kelpa-surface-dim', '--kelpa-island-bg', '--kelpa-overlay-bg', '--kelpa-overlay-hover'];
const TEXT = 4.5;
const LARGE_OR_ICON = 3;

// What is drawn on what: [foreground, backgrounds, the least contrast].
const PAIRS: readonly [string, readonly string[], number][] = [
  ['--kelpa-on-surface', [...SURFACES, ...CARDS, '--kelpa-control-bg'], TEXT],
  ['--kelpa-on-surface-variant', [...SURFACES, ...CARDS, '--kelpa-control-bg'], TEXT],
  ['--mantine-color-dimmed', [...SURFACES, ...CARDS], TEXT],
  ['--mantine-color-placeholder', ['--kelpa-control-bg'], TEXT],
  ['--mantine-color-text', ['--kelpa-overlay-bg', '--kelpa-island-bg'], TEXT],
  ['--kelpa-on-primary-container', ['--kelpa-primary-container'], TEXT],
  ['--kelpa-search-highlight-fg', ['--kelpa-search-highlight-bg'], TEXT],
  // Confirm buttons: the default filled button, the library's filled primary and the destructive one.
  ['--mantine-color-white', ['--mantine-color-primary-8', '--mantine-color-primary-9'], TEXT],
  ['--mantine-primary-color-contrast', ['--mantine-primary-color-filled', '--mantine-primary-color-filled-hover'], TEXT],
  ['--mantine-color-white', ['--mantine-color-red-filled', '--mantine-color-red-filled-hover'], TEXT],
  ['--mantine-color-red-light-color', ['--mantine-color-red-light', '--mantine-color-red-light-hover'], TEXT],
  ['--mantine-color-primary-light-color', ['--mantine-color-primary-light', '--mantine-color-primary-light-hover'], TEXT],
  ['--mantine-color-gray-light-color', ['--kelpa-overlay-bg', '--kelpa-island-bg', '--mantine-color-gray-light'], TEXT],
  ['--mantine-color-default-color', ['--mantine-color-default', '--mantine-color-default-hover'], TEXT],
  ['--mantine-color-error', ['--kelpa-overlay-bg', '--kelpa-island-bg', '--kelpa-surface', '--kelpa-control-bg'], TEXT],
  ['--mantine-color-red-text', ['--kelpa-overlay-bg', '--kelpa-island-bg', '--kelpa-surface'], TEXT],
  ['--mantine-color-anchor', ['--kelpa-overlay-bg', '--kelpa-island-bg', '--kelpa-surface'], TEXT],
  // The accent shade as text: links to all tags, filters and colours, active markers.
  ['--mantine-primary-color-filled', [...SURFACES, '--kelpa-control-bg'], TEXT],
  ['--mantine-color-primary-contrast', ['--mantine-color-primary-filled', '--mantine-color-primary-filled-hover'], TEXT],
  // Icons and the marks of checked boxes and switches.
  ['--mantine-color-white', ['--mantine-color-primary-8'], LARGE_OR_ICON],
  ['--mantine-color-primary-8', ['--kelpa-island-bg', '--kelpa-overlay-bg'], LARGE_OR_ICON],
];

const CASES = VARIANTS.flatMap((variant) =>
  PAIRS.flatMap(([foreground, backgrounds, least]) => backgrounds.map((background) => ({ variant, foreground, background, least }))),
);

describe('contrast ratio', () => {
  it.each<[string, string, number]>([
    ['#000000', '#ffffff', 21],
    ['#ffffff', '#ffffff', 1],
    ['#777777', '#ffffff', 4.48],
    ['rgba(0, 0, 0, 0.5)', '#ffffff', 3.98],
    ['#fff', '#000', 21],
  ])('%s on %s is %d:1', (foreground, background, ratio) => {
    expect(contrastRatio(foreground, background)).toBeCloseTo(ratio, 2);
  });

  it('refuses what is not a colour', () => {
    expect(() => parseColour('var(--x)')).toThrow('not a colour');
  });
});

describe('theme contrast', () => {
  it.each(CASES)('$variant: $foreground on $background reaches $least:1', ({ variant, foreground, background, least }) => {
    const ratio = contrastRatio(resolve(variant, foreground), resolve(variant, background));
    expect(ratio, `${resolve(variant, foreground)} on ${resolve(variant, background)}`).toBeGreaterThanOrEqual(least);
  });

  it('draws the edge of a field at 3:1 in high contrast', () => {
    for (const variant of ['light high contrast', 'dark high contrast'] as const) {
      expect(contrastRatio(resolve(variant, '--kelpa-control-edge'), resolve(variant, '--kelpa-control-bg'))).toBeGreaterThanOrEqual(
        LARGE_OR_ICON,
      );
    }
  });
});
