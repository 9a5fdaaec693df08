// The system clipboard ("clipboard.*").

import { bytesToBase64 } from './bytes';
import { invoke } from './ipc';

/** Puts a PNG picture on the clipboard. */
export async function writeImage(png: Uint8Array): Promise<void> {
  await invoke('clipboard.write_image', { image: bytesToBase64(png) });
}
