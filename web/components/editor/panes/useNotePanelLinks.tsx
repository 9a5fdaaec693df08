import { useCallback, useEffect, useMemo, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { usePlatformAdapter } from '../../../platform/adapter';
import { tabsEnabledSetting, useSetting } from '../../../platform/settings';
import { reportFailure } from '../../../platform/notifications';
import type { ColorKey } from '../../../platform/theme';
import { useNotesStore, useNotesStoreApi, type NoteRecord } from '../../../stores/notes-store';
import { dateLanguage } from '../../../domain/notes-place';
import { sameLinkResolution } from '../../../domain/note-titles';
import { GLYPHS } from '../../kit/icons';
import type { HeaderAction } from '../../kit/panel-header/headerActions';
import { repairLinkText, staleLinkTargets, useLinkSlots } from '../links';
import type { NoteEditorHandle } from '../NoteEditorHost';
import { useNoteTags } from '../meta/useNoteTags';
import { editorSegments, truncatedSegments, type EditorSegment } from './editorSegments';
import type { SideTag } from '../meta/noteSideServices';
import { NoteSegments } from './NoteSegments';
import { useEditorSegment } from './useEditorSegment';
import { useLinkActivation } from './useLinkActivation';
import { useLinkPanes } from './useLinkPanes';
import { useNoteSideServices } from './useNoteSideServices';
import { useContextMenuLinks } from './useContextMenuLinks';
import { useLinkLongPress } from './useLinkLongPress';

export interface NotePanelLinksInput {
  readonly note: NoteRecord | null;
  readonly groupId: string | undefined;
  readonly tasksEnabled: boolean;
  readonly editor: RefObject<NoteEditorHandle | null>;
  /** Re-reads the note after one of the panel's own actions. */
  readonly reRead: () => Promise<unknown>;
  readonly isWindow: boolean;
  /** Windows are enabled and the desktop host runs. */
  readonly windowsAvailable: boolean;
  /** Told before a link of the panel is followed. */
  readonly onLinkFollowed: () => void;
}

const SEGMENT_GLYPH: Record<EditorSegment, number> = {
  backlinks: GLYPHS.backlinks,
  editor: GLYPHS.edit,
  tasks: GLYPHS.tasks,
  outgoing: GLYPHS.outgoing,
};

/**
 * Everything of a note panel that hangs on links, tags and tasks: the note titles it holds, the
 * link panes and the shown view, link following, the editor's completion and link slots, stale
 * links and their repair, and the meta row's colour and tag actions.
 */
export function useNotePanelLinks({
  note,
  groupId,
  tasksEnabled,
  editor,
  reRead,
  isWindow,
  windowsAvailable,
  onLinkFollowed,
}: NotePanelLinksInput) {
  const { t, i18n } = useTranslation();
  const store = useNotesStoreApi();
  const adapter = usePlatformAdapter();
  const side = useNoteSideServices();
  const noteId = note?.id ?? null;
  const trashed = note?.isDeleted ?? false;
  const readOnly = trashed || (note?.isConflictCopy ?? false);

  useEffect(() => {
    store.acquireNoteTitles();
    return () => store.releaseNoteTitles();
  }, [store]);
  // A save moves the saved note's change time, which a link shows nothing of unless another note
  // carries its title: the panel keeps the list it has then (and renders nothing for it).
  const noteTitles = useNotesStore((s) => s.noteTitles, sameLinkResolution);
  const linkGraphVersion = useNotesStore((s) => s.linkGraphVersion);

  const [segment, setSegment] = useEditorSegment(noteId, tasksEnabled);
  const panes = useLinkPanes({ noteId, segment, updatedAt: note?.updatedAt ?? null, linkGraphVersion, store, side });
  const tags = useNoteTags(noteId, side);
  const activate = useLinkActivation({ store, groupId, trashed, onFollow: onLinkFollowed });

  const openExternal = useCallback(
    (url: string) => {
      adapter.openExternal(url).catch((err: unknown) => console.error('[links] failed to open external url', err));
    },
    [adapter],
  );

  const assignTag = useCallback(
    async (tagId: string) => {
      if (noteId === null) return;
      try {
        await side.assignTag(noteId, tagId);
      } catch (err: unknown) {
        reportFailure(t, '[tags] assign failed', 'tags.assignFailedTitle', err);
        return;
      }
      tags.reloadNote();
      await reRead();
    },
    [noteId, side, t, tags, reRead],
  );
  const removeTag = useCallback(
    async (tagId: string) => {
      if (noteId === null) return;
      try {
        await side.removeTag(noteId, tagId);
      } catch (err: unknown) {
        reportFailure(t, '[tags] remove failed', 'tags.removeFailedTitle', err);
        return;
      }
      tags.reloadNote();
      await reRead();
    },
    [noteId, side, t, tags, reRead],
  );
  const createTag = useCallback(
    async (name: string) => {
      let tag: SideTag;
      try {
        tag = await side.findOrCreateTag(name);
      } catch (err: unknown) {
        reportFailure(t, '[tags] find-or-create failed', 'tags.createFailedTitle', err);
        return;
      }
      tags.reloadAll();
      await assignTag(tag.id);
    },
    [side, t, tags, assignTag],
  );
  const createTask = useCallback(
    (text: string) => {
      if (noteId === null) return;
      side
        .createTask(noteId, text)
        .then(() => panes.reload())
        .catch((err: unknown) => console.error('[tasks] creating a task from a mention failed', err));
    },
    [noteId, side, panes],
  );
  const toggleTask = useCallback(
    (taskId: string) => {
      side
        .toggleTask(taskId)
        .then(() => panes.reload())
        .catch((err: unknown) => console.error('[tasks] toggling the task failed', err));
    },
    [side, panes],
  );
  const pickColor = useCallback(
    async (color: ColorKey) => {
      if (noteId === null) return;
      try {
        await store.setColor(noteId, color);
        await reRead();
      } catch (err: unknown) {
        reportFailure(t, '[notes] failed to color the note (own-panel action or its refresh)', 'editor.colorFailedTitle', err);
      }
    },
    [noteId, store, reRead, t],
  );

  const linkData = useMemo(
    () => ({ noteTitles, tags: tags.allTags, linkTargets: panes.linkTargets }),
    [noteTitles, tags.allTags, panes.linkTargets],
  );
  const slots = useLinkSlots(
    {
      linkData,
      activate,
      openExternal,
      applyTag: (id) => void assignTag(id),
      createTag: (name) => void createTag(name),
      pickHomonym: panes.pinHomonym,
      createTask,
      tasksEnabled,
      createTaskLabel: t('tasks.createTaskFromMention'),
      createTagLabel: t('tags.createTag'),
      language: dateLanguage(i18n.language),
    },
    editor,
  );

  const tabsEnabled = useSetting(tabsEnabledSetting);
  const contextMenuLinks = useContextMenuLinks({
    editor,
    store,
    activate,
    openExternal,
    inWindow: isWindow,
    tabsEnabled,
    windowsAvailable,
  });
  const longPress = useLinkLongPress(editor);

  const stale = useMemo(() => staleLinkTargets(panes.linkTargets, noteTitles), [panes.linkTargets, noteTitles]);
  const repair = useCallback(
    (storedTitle: string, currentTitle: string) => {
      const view = editor.current?.view;
      if (view === null || view === undefined || readOnly) return;
      repairLinkText(view, storedTitle, currentTitle);
    },
    [editor, readOnly],
  );

  const segments = editorSegments({
    backlinks: panes.backlinkCount,
    outgoing: panes.outgoingCount,
    tasks: panes.tasks.length,
    tasksEnabled,
    trashed,
  });
  const items: HeaderAction[] = segments.map((s) => ({
    key: `segment-${s.segment}`,
    label: t(s.segment === 'backlinks' ? 'editor.backlinks' : s.segment === 'outgoing' ? 'editor.outgoing' : s.labelKey),
    glyph: SEGMENT_GLYPH[s.segment],
    onSelect: () => setSegment(s.segment),
    disabled: s.disabled,
    checked: s.segment === segment,
  }));
  const segmented = {
    full: segments.length,
    truncated: truncatedSegments(segments).length,
    items,
    render: (truncated: boolean) => (
      <NoteSegments segments={truncated ? truncatedSegments(segments) : segments} value={segment} onChange={setSegment} />
    ),
  };

  return {
    segment,
    segmented,
    slots,
    contextMenuLinks,
    longPress,
    panes,
    stale,
    tags,
    activate,
    openExternal,
    repair,
    readOnly,
    toggleTask,
    pickColor,
    toggleTag: (tag: SideTag, assign: boolean) => void (assign ? assignTag(tag.id) : removeTag(tag.id)),
    createTag,
  };
}

export type NotePanelLinks = ReturnType<typeof useNotePanelLinks>;
