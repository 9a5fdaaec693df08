// What the editor's context menu asks the wiki-link layer about the text under the pointer.

/** One entry of the link section. */
export interface ContextMenuLinkItem {
  readonly key: string;
  readonly label: string;
  readonly onSelect: () => void;
}

export interface ContextMenuLinks {
  /** The link section's entries for the link at `pos`; null or empty when there is none. */
  linkItemsAt(pos: number): readonly ContextMenuLinkItem[] | null;
  /** For a stale wiki link at `pos`: its repair ("Update link text"), else null. */
  staleRepairAt(pos: number): (() => void) | null;
}
