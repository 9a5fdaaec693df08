export { Icon } from './Icon';
export type { IconSize } from './Icon';
export { tooltipProps, type TooltipProps } from './tooltip';
export type { TooltipSide } from './tooltipPlacement';
export { ICON_FONT_FAMILY, iconFontReady, installIconFont } from './iconFont';
export { ThemeRoot } from './ThemeRoot';
export * from './tokens';
