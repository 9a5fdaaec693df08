import { useCallback, useEffect, useRef, useState } from 'react';
import type { NoteSideServices, SideTag } from '../panes/noteSideServices';

/**
 * Every tag (loaded once per mount, and again after this panel created one) and the tags of the
 * note (loaded on every note change and after each of the panel's tag actions). A load overtaken
 * by a newer one is dropped.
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
  return { allTags, noteTags, reloadAll, reloadNote };
}
