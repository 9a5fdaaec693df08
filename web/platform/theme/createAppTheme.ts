// The theme factory: turns the tokens into the component library's theme object, a resolver that
// publishes the tokens as CSS custom properties ("--{prefix}-…") for the light and the dark
// scheme, and a small style text for the high-contrast variant.

import { colorsTuple, createTheme, rem, virtualColor, type CSSVariablesResolver, type MantineThemeOverride } from '@mantine/core';
import { primaryScale } from './colour';
import { componentDefaults } from './components';
import { islandFrame } from './islandFrame';
import {
  CARD_PALETTE_DARK,
  CARD_PALETTE_LIGHT,
  COLOR_KEYS,
  CONTROL_HEIGHTS,
  ELEVATION,
  FONT_SIZES,
  FONTS,
  ICON_SIZES,
  LIST_ROW,
  MARKDOWN_HEADING_SIZES,
  OVERLAY_INSET,
  RADII,
  ROLES_DARK,
  ROLES_LIGHT,
  SCROLLBAR_SIZE,
  SIZE_NAMES,
  SPACING,
  TOOLBAR_GAP,
  TOUCH_TARGET,
  type CardPalette,
  type ColourRoles,
} from './tokens';

export interface AppThemeOptions {
  cssVarPrefix: string;
  rolesLight?: Partial<ColourRoles>;
  rolesDark?: Partial<ColourRoles>;
  cardPaletteLight?: Partial<CardPalette>;
  cardPaletteDark?: Partial<CardPalette>;
  scrollbarSize?: number;
}

export interface AppTheme {
  mantineTheme: MantineThemeOverride;
  cssVariablesResolver: CSSVariablesResolver;
  highContrastCss: string;
  /** What the high-contrast variant sets over either scheme. */
  highContrastVariables: Readonly<Record<string, string>>;
}

/** Role name to its property suffix: surfaceDim -> "surface-dim". */
function kebab(name: string): string {
  return name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
}

const px = (n: number) => `${n}px`;
const sizes = (values: Record<string, number>) => Object.fromEntries(Object.entries(values).map(([k, v]) => [k, rem(v)]));

export function createAppTheme(options: AppThemeOptions): AppTheme {
  const p = (name: string) => `--${options.cssVarPrefix}-${name}`;
  const v = (name: string) => `var(${p(name)})`;
  const rolesLight = { ...ROLES_LIGHT, ...options.rolesLight };
  const rolesDark = { ...ROLES_DARK, ...options.rolesDark };
  const cardsLight = { ...CARD_PALETTE_LIGHT, ...options.cardPaletteLight };
  const cardsDark = { ...CARD_PALETTE_DARK, ...options.cardPaletteDark };
  const scrollbarSize = options.scrollbarSize ?? SCROLLBAR_SIZE;

  const mantineTheme = createTheme({
    scale: 1,
    respectReducedMotion: true,
    fontFamily: FONTS.body,
    fontFamilyMonospace: FONTS.monospace,
    headings: { fontFamily: FONTS.display },
    colors: {
      primaryLight: colorsTuple(primaryScale(rolesLight.primary)),
      primaryDark: colorsTuple(primaryScale(rolesDark.primary)),
      primary: virtualColor({ name: 'primary', light: 'primaryLight', dark: 'primaryDark' }),
    },
    primaryColor: 'primary',
    // The filled shade is also the accent text on the surfaces (4.5:1 there in both schemes); text
    // on a filled control is black or white, whichever contrasts (the red one keeps white, on the
    // error roles below).
    primaryShade: { light: 8, dark: 4 },
    autoContrast: true,
    fontSizes: sizes(FONT_SIZES),
    spacing: sizes(SPACING),
    radius: { xs: rem(4), sm: rem(8), md: rem(RADII.card), lg: rem(RADII.island), xl: rem(RADII.island) },
    defaultRadius: 'md',
    shadows: {
      xs: v('elevation-island'),
      sm: v('elevation-island'),
      md: v('elevation-overlay'),
      lg: v('elevation-overlay'),
      xl: v('elevation-overlay'),
    },
    components: componentDefaults(v),
    other: { cssVarPrefix: options.cssVarPrefix },
  });

  const cssVariablesResolver: CSSVariablesResolver = () => {
    const variables: Record<string, string> = {
      [p('control-edge')]: v('control-border-soft'),
      [p('control-focus-ring')]: '2px',
      [p('scrollbar-size')]: px(scrollbarSize),
      [p('island-header-h')]: `calc(${v('control-h-sm')} + 2 * var(--mantine-spacing-xs))`,
      [p('toolbar-gap')]: rem(TOOLBAR_GAP),
      [p('touch-target')]: px(TOUCH_TARGET),
      [p('radius-card')]: px(RADII.card),
      [p('radius-island')]: px(RADII.island),
      [p('radius-overlay')]: px(RADII.overlay),
      [p('radius-chip')]: px(RADII.chip),
      [p('overlay-inset')]: px(OVERLAY_INSET),
      [p('list-row-min-h')]: rem(LIST_ROW.minHeight),
      [p('list-row-padding-y')]: rem(LIST_ROW.paddingY),
      [p('list-row-padding-x')]: rem(LIST_ROW.paddingX),
      [p('list-row-gap')]: rem(LIST_ROW.gap),
      [p('list-row-radius')]: v('radius-card'),
    };
    for (const [h, size] of Object.entries(MARKDOWN_HEADING_SIZES)) variables[p(`md-${h}-font-size`)] = px(size);
    for (const name of SIZE_NAMES) variables[p(`control-h-${name}`)] = rem(CONTROL_HEIGHTS[name]);
    for (const [name, size] of Object.entries(ICON_SIZES)) variables[p(`icon-${name}`)] = px(size);

    const scheme = (roles: ColourRoles, cards: CardPalette, elevation: { island: string; overlay: string }) => {
      const out: Record<string, string> = {};
      for (const [role, value] of Object.entries(roles)) {
        if (role !== 'primary') out[p(kebab(role))] = value;
      }
      for (const key of COLOR_KEYS) out[p(`card-${key}`)] = cards[key];
      out[p('scrollbar-thumb')] = roles.outline;
      out[p('scrollbar-thumb-hover')] = roles.onSurfaceVariant;
      out[p('scrollbar-track')] = 'transparent';
      out[p('elevation-island')] = elevation.island;
      out[p('elevation-overlay')] = elevation.overlay;
      const frame = islandFrame(elevation.island, RADII.island, roles.islandBorder);
      out[p('island-frame')] = frame.image;
      out[p('island-frame-slice')] = String(frame.slice);
      out[p('island-frame-width')] = px(frame.slice);
      out[p('island-frame-outset')] = px(frame.outset);
      out['--mantine-color-default-border'] = v('control-edge');
      // The library's secondary, placeholder and error texts and its red controls take the roles,
      // whose pairs keep the contrast the accessibility guidelines ask for.
      out['--mantine-color-dimmed'] = v('on-surface-variant');
      out['--mantine-color-placeholder'] = v('on-surface-variant');
      out['--mantine-color-error'] = v('error');
      out['--mantine-color-red-text'] = v('error');
      out['--mantine-color-red-filled'] = v('error-filled');
      out['--mantine-color-red-filled-hover'] = v('error-filled-hover');
      out['--mantine-color-red-light-color'] = v('on-error-container');
      return out;
    };

    return {
      variables,
      light: scheme(rolesLight, cardsLight, ELEVATION.light),
      dark: scheme(rolesDark, cardsDark, ELEVATION.dark),
    };
  };

  const highContrastVariables = { [p('control-edge')]: v('control-border'), [p('control-focus-ring')]: '3px' };
  const stronger = Object.entries(highContrastVariables)
    .map(([name, value]) => `${name}: ${value};`)
    .join(' ');
  const highContrastCss = [
    `@media (prefers-contrast: more) { html:root[data-mantine-color-scheme] { ${stronger} } }`,
    `html:root[data-contrast="more"] { ${stronger} }`,
  ].join('\n');

  return { mantineTheme, cssVariablesResolver, highContrastCss, highContrastVariables };
}
