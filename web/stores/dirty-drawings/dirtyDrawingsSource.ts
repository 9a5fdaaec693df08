// Which drawings hold unsaved changes, as the page's drawings runtime reports them. Tab pills show
// an unsaved marker for these drawings and the panel eviction keeps their panels mounted. Until a
// drawings runtime installs its own source, no drawing is ever dirty.

export interface DirtyDrawingsSource {
  /** The ids of drawings with unsaved changes; the same set while nothing changed. */
  getDirtyIds(): ReadonlySet<string>;
  /** Calls the listener after every change of the set; answers the remover. */
  subscribe(listener: () => void): () => void;
}

const NOTHING_DIRTY: ReadonlySet<string> = new Set();

export const cleanDrawingsSource: DirtyDrawingsSource = {
  getDirtyIds: () => NOTHING_DIRTY,
  subscribe: () => () => {},
};

let source: DirtyDrawingsSource = cleanDrawingsSource;
const sourceListeners = new Set<() => void>();

/** Replaces the page's source (the drawings runtime at boot). */
export function installDirtyDrawingsSource(next: DirtyDrawingsSource): void {
  source = next;
  for (const listener of [...sourceListeners]) listener();
}

/** The current set of dirty drawing ids. */
export function getDirtyDrawingIds(): ReadonlySet<string> {
  return source.getDirtyIds();
}

/** Follows the set through source replacements as well as through the source's own changes. */
export function subscribeDirtyDrawings(listener: () => void): () => void {
  let removeInner = source.subscribe(listener);
  const onSourceChange = () => {
    removeInner();
    removeInner = source.subscribe(listener);
    listener();
  };
  sourceListeners.add(onSourceChange);
  return () => {
    sourceListeners.delete(onSourceChange);
    removeInner();
  };
}
