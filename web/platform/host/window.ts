// The application's windows ("window.*"). Each action works on the window labelled `label`, or on
// the calling window without one; a label that names no window fails with "window not found: ...".

import { pageCommands, type CommandArgs, type CommandSender } from './ipc';

function target(label?: string): CommandArgs {
  return label === undefined ? {} : { label };
}

export type ResizeDirection = 'North' | 'South' | 'East' | 'West' | 'NorthEast' | 'NorthWest' | 'SouthEast' | 'SouthWest';

/** The host's question over a busy page that holds unsaved work, in the page's language. */
export interface UnsavedWorkQuestion {
  readonly title: string;
  readonly message: string;
  readonly wait: string;
  readonly closeAnyway: string;
}

/** The window service of the host that `host` reaches. */
export function windowService(host: CommandSender) {
  return {
    /** The labels of all open windows, oldest first. */
    async windowLabels(): Promise<string[]> {
      const labels = await host.invoke<unknown>('window.get_all_windows');
      return Array.isArray(labels) ? labels.filter((l): l is string => typeof l === 'string') : [];
    },

    async setFocus(label?: string): Promise<void> {
      await host.invoke('window.set_focus', target(label));
    },

    async unminimize(label?: string): Promise<void> {
      await host.invoke('window.unminimize', target(label));
    },

    async show(label?: string): Promise<void> {
      await host.invoke('window.show', target(label));
    },

    async hide(label?: string): Promise<void> {
      await host.invoke('window.hide', target(label));
    },

    /** Asks the window to close; its page may answer the request (see the close handler). */
    async close(label?: string): Promise<void> {
      await host.invoke('window.close', target(label));
    },

    /** Closes the window at once, without a close request. */
    async destroy(label?: string): Promise<void> {
      await host.invoke('window.destroy', target(label));
    },

    /**
     * Tells the host that the page holds work it could not save (with the words of the question it
     * puts when the page does not take a close request in time), or, with null, that it no longer does.
     */
    async setUnsavedWork(question: UnsavedWorkQuestion | null, label?: string): Promise<void> {
      await host.invoke('window.set_unsaved_work', { ...target(label), value: question !== null, ...(question ?? {}) });
    },

    async setDecorations(value: boolean, label?: string): Promise<void> {
      await host.invoke('window.set_decorations', { ...target(label), value });
    },

    async minimize(label?: string): Promise<void> {
      await host.invoke('window.minimize', target(label));
    },

    /** Maximizes a restored window and restores a maximized one (nothing for a fixed-size window). */
    async toggleMaximize(label?: string): Promise<void> {
      await host.invoke('window.toggle_maximize', target(label));
    },

    async isMaximized(label?: string): Promise<boolean> {
      return (await host.invoke<unknown>('window.is_maximized', target(label))) === true;
    },

    /** Starts moving the window with the pointer; call it from the press of the primary button. */
    async startDragging(label?: string): Promise<void> {
      await host.invoke('window.start_dragging', target(label));
    },

    /** Starts resizing the window from the edge or corner `direction` with the pointer. */
    async startResizeDragging(direction: ResizeDirection, label?: string): Promise<void> {
      await host.invoke('window.start_resize_dragging', { ...target(label), value: direction });
    },

    async setAlwaysOnTop(value: boolean, label?: string): Promise<void> {
      await host.invoke('window.set_always_on_top', { ...target(label), value });
    },

    async isAlwaysOnTop(label?: string): Promise<boolean> {
      return (await host.invoke<unknown>('window.is_always_on_top', target(label))) === true;
    },
  };
}

export type WindowService = ReturnType<typeof windowService>;

export const {
  windowLabels,
  setFocus,
  unminimize,
  show,
  hide,
  close,
  destroy,
  setDecorations,
  setUnsavedWork,
  minimize,
  toggleMaximize,
  isMaximized,
  startDragging,
  startResizeDragging,
  setAlwaysOnTop,
  isAlwaysOnTop,
} = windowService(pageCommands);
