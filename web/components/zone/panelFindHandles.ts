// The find panels of the mounted editors, by panel identity: Ctrl+F asks the visible ones.

/** What Ctrl+F needs of a mounted editor panel. */
export interface PanelFindHandle {
  /** Opens the panel's find panel; false when it cannot. */
  openFind(): boolean;
}

export interface PanelFindHandles {
  readonly register: (identity: string, handle: PanelFindHandle | null) => void;
  /**
   * Asks every one of the given panels (all of them, not only the first) and tells whether any
   * opened. The `focused` panel is asked last, so its find field keeps the focus.
   */
  readonly openFindIn: (identities: readonly string[], focused: string | null) => boolean;
}

export function createPanelFindHandles(): PanelFindHandles {
  const handles = new Map<string, PanelFindHandle>();
  return {
    register(identity, handle) {
      if (handle === null) handles.delete(identity);
      else handles.set(identity, handle);
    },
    openFindIn(identities, focused) {
      let opened = false;
      const order = focused !== null && identities.includes(focused) ? [...identities.filter((i) => i !== focused), focused] : identities;
      for (const identity of order) {
        if (handles.get(identity)?.openFind() === true) opened = true;
      }
      return opened;
    },
  };
}
