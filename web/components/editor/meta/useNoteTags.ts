import { useCallback, useEffect, useRef, useState } from 'react';
import type { NoteSideServices, SideTag } from './noteSideServices';

/**
 * Every tag and the tags of the note: loaded on mount (the note's on every note change), after
 * the panel's own tag actions and whenever tags change in this page or another window. A load of
 * the note's tags overtaken by a newer one is dropped.
 */
export function useNoteTags(noteId: string | null, side: NoteSideServices) {
  const [allTags, setAllTags] = useState<readonly SideTag[]>([]);
  const [noteTags, setNoteTags] = useState<readonly SideTag[]>([]);
  const generation = useRef(0);

  const reloadAll = useCallback(() => {
    side
      .listTags()
      .then(setAllTags)
      .catch((err: unknown) => console.error('[tags] loading the tags failed', err));
  }, [side]);

  const reloadNote = useCallback(() => {
    const mine = ++generation.current;
    if (noteId === null) {
      setNoteTags([]);
      return;
    }
    side
      .listNoteTags(noteId)
      .then((tags) => {
        if (mine === generation.current) setNoteTags(tags);
      })
      .catch((err: unknown) => console.error('[tags] loading the note tags failed', err));
  }, [noteId, side]);

  useEffect(reloadAll, [reloadAll]);
  useEffect(reloadNote, [reloadNote]);
  // Tags created, renamed, merged or assigned anywhere show here too.
  useEffect(
    () =>
      side.onTagsChanged(() => {
        reloadAll();
        reloadNote();
      }),
    [side, reloadAll, reloadNote],
  );
  return { allTags, noteTags, reloadAll, reloadNote };
}
