import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { BacklinkEntry, NotesStore, OutgoingLinkEntry } from '../../../stores/notes-store';
import type { NoteSideServices, NoteTask } from '../meta/noteSideServices';

export interface LinkPanesData {
  /** The notes linking to this one, read while the backlinks view is shown; null otherwise. */
  readonly backlinks: readonly BacklinkEntry[] | null;
  /** How many notes link to this one: the shown list's length, or counted. */
  readonly backlinkCount: number;
  /** This note's links, read while the links view is shown; null otherwise. */
  readonly outgoing: readonly OutgoingLinkEntry[] | null;
  /** How many entries this note's links make: the shown list's length, or counted. */
  readonly outgoingCount: number;
  /** Stored link title to target note id, with the homonym choices not yet reloaded. */
  readonly linkTargets: ReadonlyMap<string, string>;
  readonly tasks: readonly NoteTask[];
}

const EMPTY: LinkPanesData = { backlinks: null, backlinkCount: 0, outgoing: null, outgoingCount: 0, linkTargets: new Map(), tasks: [] };

/** Two rows of plain values with the same fields and values. */
function sameRow(a: object, b: object): boolean {
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => (a as Record<string, unknown>)[key] === (b as Record<string, unknown>)[key]);
}

function sameRows<T extends object>(a: readonly T[] | null, b: readonly T[] | null): boolean {
  if (a === null || b === null) return a === b;
  return a.length === b.length && a.every((row, index) => sameRow(row, b[index]!));
}

function sameTargets(a: ReadonlyMap<string, string>, b: ReadonlyMap<string, string>): boolean {
  if (a.size !== b.size) return false;
  for (const [title, target] of a) if (b.get(title) !== target) return false;
  return true;
}

/**
 * The reloaded panes with every part equal to the shown one kept as it was, and the shown data
 * itself when nothing changed: a save of a long note's text that changes no link (most of them)
 * then renders no pane and resolves no link of the editor again.
 */
export function keptLinkPanes(shown: LinkPanesData, loaded: LinkPanesData): LinkPanesData {
  const next: LinkPanesData = {
    backlinks: sameRows(shown.backlinks, loaded.backlinks) ? shown.backlinks : loaded.backlinks,
    backlinkCount: loaded.backlinkCount,
    outgoing: sameRows(shown.outgoing, loaded.outgoing) ? shown.outgoing : loaded.outgoing,
    outgoingCount: loaded.outgoingCount,
    linkTargets: sameTargets(shown.linkTargets, loaded.linkTargets) ? shown.linkTargets : loaded.linkTargets,
    tasks: sameRows(shown.tasks, loaded.tasks) ? shown.tasks : loaded.tasks,
  };
  const unchanged =
    next.backlinks === shown.backlinks &&
    next.backlinkCount === shown.backlinkCount &&
    next.outgoing === shown.outgoing &&
    next.outgoingCount === shown.outgoingCount &&
    next.linkTargets === shown.linkTargets &&
    next.tasks === shown.tasks;
  return unchanged ? shown : next;
}

export interface LinkPanesInput {
  readonly noteId: string | null;
  readonly segment: string;
  readonly updatedAt: number | null;
  readonly linkGraphVersion: number;
  readonly store: Pick<
    NotesStore,
    'getBacklinks' | 'getBacklinkCount' | 'getOutgoingLinks' | 'getOutgoingLinkCount' | 'getLinkTargets' | 'pinWikiLinkTarget'
  >;
  readonly side: Pick<NoteSideServices, 'listNoteTasks'>;
}

/**
 * The note's backlinks, outgoing links, link targets and tasks, reloaded whenever the note, the
 * segment, the note's `updatedAt` or the link graph changes. The backlinks and the outgoing links
 * are read as lists only while their view is shown, and only counted otherwise (for the segments):
 * a note may link or be linked from thousands of notes, whose rows opening it would read for
 * nothing. The note's own link rows (its outgoing links and link targets) change only with the
 * link graph: a save of its text writes them after it and raises the graph when they change, so a
 * reload for a save alone reads the backlinks and tasks (a long note's own links were hundreds of
 * kilobytes of answer at every save). Homonym choices are pinned at once and again before each
 * reload, which then reads everything, until a reload shows them; a reload overtaken by a newer
 * one is dropped.
 */
export function useLinkPanes({ noteId, segment, updatedAt, linkGraphVersion, store, side }: LinkPanesInput) {
  const [data, setData] = useState<LinkPanesData>(EMPTY);
  const pendingPins = useRef(new Map<string, string>());
  const generation = useRef(0);
  const [tick, setTick] = useState(0);
  // What the note's own link rows were read for: the note, link graph and reload asked for; and
  // what the shown list of its links was read for (null while not shown).
  const linksReadFor = useRef<string | null>(null);
  const outgoingReadFor = useRef<string | null>(null);

  useLayoutEffect(() => {
    pendingPins.current = new Map();
    setData(EMPTY);
  }, [noteId]);

  useEffect(() => {
    if (noteId === null) return;
    const mine = ++generation.current;
    const pending = pendingPins.current;
    const linksKey = JSON.stringify([noteId, linkGraphVersion, tick]);
    const ownLinks = pending.size > 0 || linksReadFor.current !== linksKey;
    const backlinksShown = segment === 'backlinks';
    const outgoingShown = segment === 'outgoing';
    // The list of the note's links: read when its view is shown, and again with its rows.
    const readOutgoing = outgoingShown && (ownLinks || outgoingReadFor.current !== linksKey);
    void (async () => {
      try {
        for (const [title, target] of [...pending]) await store.pinWikiLinkTarget(noteId, title, target);
        const [backlinks, backlinkCount, outgoing, outgoingCount, linkTargets, tasks] = await Promise.all([
          backlinksShown ? store.getBacklinks(noteId) : null,
          backlinksShown ? null : store.getBacklinkCount(noteId),
          readOutgoing ? store.getOutgoingLinks(noteId) : null,
          ownLinks && !outgoingShown ? store.getOutgoingLinkCount(noteId) : null,
          ownLinks ? store.getLinkTargets(noteId) : null,
          side.listNoteTasks(noteId),
        ]);
        // A pick is done once a reload shows it; until then (its link row may not be saved yet)
        // it is pinned again before each reload, and the link shows the pick meanwhile.
        for (const [title, target] of [...pending]) if (linkTargets?.get(title) === target) pending.delete(title);
        if (mine !== generation.current) return;
        if (ownLinks) linksReadFor.current = linksKey;
        outgoingReadFor.current = outgoingShown ? linksKey : null;
        const shown = linkTargets === null ? null : new Map(linkTargets);
        for (const [title, target] of pending) shown?.set(title, target);
        setData((current) =>
          keptLinkPanes(current, {
            backlinks,
            backlinkCount: backlinks?.length ?? backlinkCount ?? 0,
            outgoing: outgoing ?? (outgoingShown ? current.outgoing : null),
            outgoingCount: outgoing?.length ?? outgoingCount ?? current.outgoingCount,
            linkTargets: shown ?? current.linkTargets,
            tasks,
          }),
        );
      } catch (err: unknown) {
        console.error('[links] reloading the link panes failed', err);
      }
    })();
  }, [noteId, segment, updatedAt, linkGraphVersion, tick, store, side]);

  /** A homonym picked in the completion: pinned now, and the link resolves to it at once. */
  const pinHomonym = useCallback(
    (title: string, targetId: string) => {
      if (noteId === null) return;
      pendingPins.current.set(title, targetId);
      setData((current) => ({ ...current, linkTargets: new Map(current.linkTargets).set(title, targetId) }));
      store
        .pinWikiLinkTarget(noteId, title, targetId)
        .catch((err: unknown) => console.error('[links] pinning the link target failed', err));
    },
    [noteId, store],
  );

  const reload = useCallback(() => setTick((n) => n + 1), []);
  return { ...data, pinHomonym, reload };
}
