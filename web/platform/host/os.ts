// Information about the operating system ("os.*").

import { invoke } from './ipc';

/** The operating system's name: "linux", "windows", "macos", "android", ... */
export async function platform(): Promise<string> {
  return String(await invoke<unknown>('os.platform'));
}
