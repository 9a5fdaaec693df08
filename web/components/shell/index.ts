// The application shell of the main window and the title bar every window draws.
export { AppShell } from './AppShell';
export { TitleBar } from './TitleBar';
export type { NarrowShelfActions, TitleBarProps } from './TitleBar';
export { useWindowSize } from './useWindowSize';
export type { WindowSize } from './useWindowSize';
export { shellRules } from './shellRules';
