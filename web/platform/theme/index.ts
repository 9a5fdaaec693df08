export { Icon } from './Icon';
export type { IconSize } from './Icon';
export { tooltipProps } from './tooltip';
export { iconFontReady } from './iconFont';
export { ThemeRoot } from './ThemeRoot';
export { CONFIRM_CANCEL_PROPS, keyForDialog } from './dialogs';
export * from './tokens';
