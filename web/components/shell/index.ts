// The application shell of the main window and the title bar every window draws.
export { AppShell } from './AppShell';
export { TitleBar } from './TitleBar';
