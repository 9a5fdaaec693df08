export { Icon } from './Icon';
export type { IconSize } from './Icon';
export { ThemeRoot } from './ThemeRoot';
export * from './tokens';
