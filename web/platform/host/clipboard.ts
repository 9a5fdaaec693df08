// The system clipboard ("clipboard.*").

import { bytesToBase64 } from './bytes';
import { pageCommands, type CommandSender } from './ipc';

/** The clipboard service of the host that `host` reaches. */
export function clipboardService(host: CommandSender) {
  return {
    /** Puts a PNG picture on the clipboard. */
    async writeImage(png: Uint8Array): Promise<void> {
      await host.invoke('clipboard.write_image', { image: bytesToBase64(png) });
    },
  };
}

export type ClipboardService = ReturnType<typeof clipboardService>;

export const { writeImage } = clipboardService(pageCommands);
