// The actions of a note or drawing panel's header, grouped as the header lays them out.

export interface HeaderAction {
  readonly key: string;
  readonly label: string;
  readonly glyph: number;
  readonly onSelect: () => void;
  readonly active?: boolean;
  readonly filled?: boolean;
  readonly danger?: boolean;
  readonly disabled?: boolean;
  /** A choice among several (the panel's views in the overflow menu): shown with a check mark. */
  readonly checked?: boolean;
  /**
   * The action moves the keyboard focus on its own (closing the panel hands it to the editor
   * beside): keys typed from the press on are held for the editor that takes it.
   */
  readonly movesFocus?: boolean;
}

export interface HeaderActionGroups {
  /** Pin, archive and delete (or restore and delete forever in the trash). */
  readonly left: readonly HeaderAction[];
  /** Open in window, or return to the main window. */
  readonly navigation: readonly HeaderAction[];
  /** Move the panel back or forward (with more than one group). */
  readonly moves: readonly HeaderAction[];
  /** New note (Android), new panel, close. */
  readonly panel: readonly HeaderAction[];
}

export interface HeaderRow {
  readonly left: readonly HeaderAction[];
  readonly overflow: readonly (HeaderAction | 'divider')[];
  readonly right: readonly HeaderAction[];
}

/**
 * What the header row shows inline at a layout step and what its overflow menu holds. From step 1
 * the menu lists the navigation action, the moves and New panel, then the panel's views as
 * choices (`segments`, notes only), then the left actions.
 */
export function headerRowAt(step: number, groups: HeaderActionGroups, segments: readonly HeaderAction[] = []): HeaderRow {
  if (step === 0) return { left: groups.left, overflow: [], right: [...groups.navigation, ...groups.moves, ...groups.panel] };
  const overflow: (HeaderAction | 'divider')[] = [...groups.navigation, ...groups.moves, ...groups.panel.filter((a) => a.key === 'split')];
  if (segments.length > 0) {
    if (overflow.length > 0) overflow.push('divider');
    overflow.push(...segments);
  }
  if (groups.left.length > 0) {
    if (overflow.length > 0) overflow.push('divider');
    overflow.push(...groups.left);
  }
  const right = [...(step <= 2 ? groups.navigation : []), ...groups.panel];
  return { left: [], overflow, right };
}
