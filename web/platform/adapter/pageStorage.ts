// Settings live in the page's local storage. Every window of the application shares one web
// context, so all pages see the same keys and a write in one raises the "storage" event in the
// others (the settings store relies on both).

function storage(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null; // storage switched off in this browser
  }
}

/** The stored text, or null when absent or when the storage cannot be read. */
export function readStoredSetting(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores the text; a full or missing storage throws. */
export function writeStoredSetting(key: string, value: string): void {
  const s = storage();
  if (s === null) throw new Error(`setSetting: the page storage is not available (key ${key})`);
  s.setItem(key, value);
}

export function removeStoredSetting(key: string): void {
  storage()?.removeItem(key);
}

/** Where an adapter keeps its settings. */
export interface SettingsStorage {
  read(key: string): string | null;
  write(key: string, value: string): void;
  remove(key: string): void;
}

/** The page storage every window of the program shares. */
export const pageStorage: SettingsStorage = {
  read: readStoredSetting,
  write: writeStoredSetting,
  remove: removeStoredSetting,
};
