export { createAppTheme } from './createAppTheme';
export type { AppTheme, AppThemeOptions } from './createAppTheme';
export { mix, primaryScale } from './colour';
export { Icon } from './Icon';
export type { IconProps, IconSize } from './Icon';
export { ICONS } from './icons';
export { appTheme, colorSchemeManager, ThemeRoot } from './ThemeRoot';
export * from './tokens';
