// The design tokens every page shares: colour roles in a light and a dark variant, the twelve card
// colours, radii, fonts, sizes and elevations. Pixel values; sizes passed to the component library
// as rem are the pixel value / 16 (times its scale factor, which stays 1).

export interface ColourRoles {
  surface: string;
  surfaceDim: string;
  islandBg: string;
  islandBorder: string;
  overlayBg: string;
  overlayBorder: string;
  overlayHover: string;
  onSurface: string;
  onSurfaceVariant: string;
  outline: string;
  controlBorder: string;
  controlBorderSoft: string;
  controlBg: string;
  /** Feeds the primary scale; it has no custom property of its own. */
  primary: string;
  primaryContainer: string;
  onPrimaryContainer: string;
  searchHighlightBg: string;
  searchHighlightFg: string;
  /** Error and danger texts, and the ring of a field in error. */
  error: string;
  /** A destructive confirm button, under white text. */
  errorFilled: string;
  errorFilledHover: string;
  /** Text of a tinted (light) destructive button. */
  onErrorContainer: string;
}

export const ROLES_LIGHT: ColourRoles = {
  surface: '#f4f3f7',
  surfaceDim: '#eae9ef',
  islandBg: '#ffffff',
  islandBorder: '#e4e2ea',
  overlayBg: '#ffffff',
  overlayBorder: '#e4e2ea',
  overlayHover: '#eae9ef',
  onSurface: '#1c1b20',
  onSurfaceVariant: '#625f6c',
  outline: '#dcd9e3',
  controlBorder: '#877c9f',
  controlBorderSoft: '#e4e2ea',
  controlBg: '#ffffff',
  primary: '#5b5bd6',
  primaryContainer: '#e5e4fb',
  onPrimaryContainer: '#292876',
  searchHighlightBg: '#ffe98a',
  searchHighlightFg: '#1c1b20',
  error: '#c92a2a',
  errorFilled: '#c92a2a',
  errorFilledHover: '#a51f1f',
  onErrorContainer: '#9b1c1c',
};

export const ROLES_DARK: ColourRoles = {
  surface: '#131316',
  surfaceDim: '#0d0d0f',
  islandBg: '#1c1b22',
  islandBorder: '#2a2930',
  overlayBg: '#26252d',
  overlayBorder: '#37353f',
  overlayHover: '#302f38',
  onSurface: '#ececef',
  onSurfaceVariant: '#a6a3ae',
  outline: '#35333c',
  controlBorder: '#7d798d',
  controlBorderSoft: '#37353f',
  controlBg: '#26252d',
  primary: '#8b8bf0',
  primaryContainer: '#2e2b57',
  onPrimaryContainer: '#d4d2fa',
  searchHighlightBg: '#6b5e14',
  searchHighlightFg: '#ececef',
  error: '#ff8787',
  errorFilled: '#c92a2a',
  errorFilledHover: '#a51f1f',
  onErrorContainer: '#fff5f5',
};

export const COLOR_KEYS = ['default', 'gray', 'yellow', 'coral', 'cherry', 'sand', 'moss', 'mint', 'teal', 'sky', 'lilac', 'plum'] as const;
export type ColorKey = (typeof COLOR_KEYS)[number];
export type CardPalette = Record<ColorKey, string>;

export const CARD_PALETTE_LIGHT: CardPalette = {
  default: '#f8f7fb',
  gray: '#eceaf0',
  yellow: '#fceca4',
  coral: '#fce6e4',
  cherry: '#fce5ef',
  sand: '#f3eadc',
  moss: '#e6efd4',
  mint: '#d7f1e3',
  teal: '#c9f3f1',
  sky: '#ddedfb',
  lilac: '#efe8fc',
  plum: '#fae5fb',
};

export const CARD_PALETTE_DARK: CardPalette = {
  default: '#232229',
  gray: '#322f3a',
  yellow: '#383018',
  coral: '#442a25',
  cherry: '#4e2237',
  sand: '#372f25',
  moss: '#2c331c',
  mint: '#1b362b',
  teal: '#1a3537',
  sky: '#1f3345',
  lilac: '#332a4a',
  plum: '#462448',
};

export const RADII = { chip: 999, card: 12, island: 20, overlay: 12 } as const;

export const FONTS = {
  display: "'Manrope', sans-serif",
  body: "'Inter', sans-serif",
  monospace: "ui-monospace, 'JetBrains Mono', 'Cascadia Code', Menlo, Consolas, monospace",
} as const;

export const FONT_SIZES = { xs: 10, sm: 12, md: 14, lg: 16, xl: 20 } as const;
export const MARKDOWN_HEADING_SIZES = { h1: 24, h2: 21, h3: 19, h4: 17, h5: 16, h6: 14 } as const;
export const SPACING = { xs: 8, sm: 12, md: 16, lg: 20, xl: 24 } as const;
export const CONTROL_HEIGHTS = { xs: 24, sm: 32, md: 40, lg: 50, xl: 60 } as const;
export const LIST_ROW = { minHeight: 32, paddingY: 8, paddingX: 12, gap: 12 } as const;
export const ICON_SIZES = { sm: 14, md: 16, lg: 20 } as const;
export const SCROLLBAR_SIZE = 8;
export const TOOLBAR_GAP = 4;
export const TOUCH_TARGET = 44;
export const OVERLAY_INSET = 4;

export const ELEVATION = {
  light: {
    island: '0 1px 2px rgba(0, 0, 0, 0.04), 0 4px 16px rgba(0, 0, 0, 0.05)',
    overlay: '0 4px 8px rgba(0, 0, 0, 0.14), 0 0 2px rgba(0, 0, 0, 0.12)',
  },
  dark: {
    island: '0 1px 2px rgba(0, 0, 0, 0.08), 0 4px 16px rgba(0, 0, 0, 0.10)',
    overlay: '0 4px 8px rgba(0, 0, 0, 0.28), 0 0 2px rgba(0, 0, 0, 0.24)',
  },
} as const;

export type SizeName = 'xs' | 'sm' | 'md' | 'lg' | 'xl';
export const SIZE_NAMES: readonly SizeName[] = ['xs', 'sm', 'md', 'lg', 'xl'];
