// The page-side client of the desktop host: runtime detection, commands and events, and one
// module per framework service.
export { currentWindowLabel, isDesktopRuntime } from './runtime';
export type { DesktopRuntimeInfo } from './runtime';
export { BROWSER_MODE_MESSAGE, HostError, invoke, pageCommands } from './ipc';
export type { CommandArgs, CommandSender } from './ipc';
export { pageTransport } from './transport';
export type { HostTransport } from './transport';
export { emit, emitTo, listen } from './event';
export type { EventHandler, Unlisten } from './event';
export { base64ToBytes, bytesToBase64 } from './bytes';
export * as clipboard from './clipboard';
export * as dialog from './dialog';
export * as fs from './fs';
export * as os from './os';
export * as path from './path';
export * as sql from './sql';
export * as hostWindow from './window';
