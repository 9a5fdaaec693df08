// The main window's colour stores: the pinned colours (with the colours notes carry) and the
// user's colour names.

import type { ColorDisplayNames, ColorKey, PinnedColor } from '../../domain/colors';
import type { LoadingState } from '../../platform/store';

export type { ColorDisplayNames } from '../../domain/colors';

export interface PinnedColorsState extends LoadingState {
  /** By position. */
  readonly pinnedColors: readonly PinnedColor[];
  /** The colours live notes carry. */
  readonly inUseColors: readonly ColorKey[];
}

export interface PinnedColorsStore {
  loadPinnedColors(): Promise<void>;
  loadInUseColors(): Promise<void>;
  /** Pins after every pinned colour (a pinned one moves to the end). */
  pinColor(key: ColorKey): Promise<void>;
  unpinColor(key: ColorKey): Promise<void>;
  reorderPinnedColor(key: ColorKey, beforeKey: ColorKey | null, afterKey: ColorKey | null): Promise<void>;
  getState(): PinnedColorsState;
  subscribe(listener: () => void): () => void;
}

export interface ColorNamesState extends LoadingState {
  readonly displayNames: ColorDisplayNames;
}

export interface ColorNamesStore {
  loadColorNames(): Promise<void>;
  /** Names the colour; a blank name brings the built-in one back. */
  setName(key: ColorKey, name: string): Promise<void>;
  resetName(key: ColorKey): Promise<void>;
  getState(): ColorNamesState;
  subscribe(listener: () => void): () => void;
}
