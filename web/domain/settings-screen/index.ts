// The settings screen's pure parts: the catalogue, which items show, the search, the pinned
// settings, and the model of the system-wide shortcut preferences.

export * from './catalog';
export * from './visibility';
export * from './search';
export * from './pinned';
export * from './accelerator';
export * from './hotkeyDisplay';
export * from './recorderKey';
export * from './hotkeyPreference';
export * from './hotkeyController';
export * from './hotkeyMessages';
