export { createAppTheme } from './createAppTheme';
export type { AppTheme, AppThemeOptions } from './createAppTheme';
export { mix, primaryScale } from './colour';
export { Icon } from './Icon';
export type { IconProps, IconSize } from './Icon';
export { ICONS } from './icons';
export { ICON_FONT_FAMILY, iconFontReady } from './iconFont';
export { appTheme, colorSchemeManager, ThemeRoot } from './ThemeRoot';
export * from './tokens';
