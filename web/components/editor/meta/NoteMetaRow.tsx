import { Popover } from '@mantine/core';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, type ColorKey, tooltipProps } from '../../../platform/theme';
import { GLYPHS } from '../../kit/icons';
import type { SideTag } from './noteSideServices';
import { ColorPicker } from './ColorPicker';
import { TagPicker } from './TagPicker';
import { useTagOverflow } from './useTagOverflow';

export interface NoteMetaRowProps {
  readonly noteId: string;
  readonly color: ColorKey;
  /** In the trash nothing opens and nothing changes. */
  readonly trashed: boolean;
  readonly noteTags: readonly SideTag[];
  readonly allTags: readonly SideTag[];
  readonly onPickColor: (color: ColorKey) => Promise<void>;
  readonly onToggleTag: (tag: SideTag, assign: boolean) => void;
  readonly onCreateTag: (name: string) => Promise<void>;
}

type OpenPopover = 'color' | 'tags' | null;

/** Below the editor: the note's colour and its tags, each with a popover to change them. */
export function NoteMetaRow({ noteId, color, trashed, noteTags, allTags, onPickColor, onToggleTag, onCreateTag }: NoteMetaRowProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState<OpenPopover>(null);
  const chips = useRef<HTMLDivElement | null>(null);
  const hasMore = useTagOverflow(chips, noteTags.length);
  const assigned = useMemo(() => new Set(noteTags.map((tag) => tag.id)), [noteTags]);

  // A new note closes the popover.
  useEffect(() => setOpen(null), [noteId]);

  // Escape closes the popover before anything else sees it (a hotkey recorder keeps it).
  useEffect(() => {
    if (open === null) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (event.target instanceof Element && event.target.closest('[data-hotkey-recorder]') !== null) return;
      event.stopPropagation();
      setOpen(null);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [open]);

  const toggle = (which: Exclude<OpenPopover, null>) => {
    if (trashed) return;
    setOpen((current) => (current === which ? null : which));
  };

  return (
    <div className="editorMetaRow" data-editor-meta-row="">
      <Popover
        opened={open === 'color'}
        onChange={(o) => !o && setOpen(null)}
        transitionProps={{ transition: 'pop', duration: 200 }}
        withinPortal
      >
        <Popover.Target>
          <button
            type="button"
            className={`editorMetaColorCircle noteColor-${color}`}
            style={{ background: `var(--kelpa-card-${color})` }}
            aria-label={t('editor.colorLabel')}
            disabled={trashed}
            onClick={() => toggle('color')}
          />
        </Popover.Target>
        <Popover.Dropdown>
          <ColorPicker value={color} onPick={(key) => void onPickColor(key).finally(() => setOpen(null))} />
        </Popover.Dropdown>
      </Popover>
      <div ref={chips} className="editorMetaTagChips">
        {noteTags.map((tag) => (
          <button
            key={tag.id}
            {...tooltipProps(trashed ? null : t('editor.tagsRemove', { name: tag.name }))}
            type="button"
            className="metaTagChip"
            aria-label={t('editor.tagsRemove', { name: tag.name })}
            disabled={trashed}
            onClick={() => onToggleTag(tag, false)}
          >
            {tag.name}
          </button>
        ))}
      </div>
      <Popover
        opened={open === 'tags'}
        onChange={(o) => !o && setOpen(null)}
        transitionProps={{ transition: 'pop', duration: 200 }}
        withinPortal
      >
        <Popover.Target>
          <button
            type="button"
            className="editorMetaTagsCircle"
            aria-label={hasMore ? t('editor.tagsExpand') : t('actions.editTags')}
            data-has-more={hasMore || undefined}
            disabled={trashed}
            onClick={() => toggle('tags')}
          >
            {noteTags.length === 0 ? <Icon codePoint={GLYPHS.add} size="sm" /> : hasMore ? '…' : <Icon codePoint={GLYPHS.add} size="sm" />}
          </button>
        </Popover.Target>
        <Popover.Dropdown>
          <TagPicker allTags={allTags} assigned={assigned} onToggle={onToggleTag} onCreate={onCreateTag} />
        </Popover.Dropdown>
      </Popover>
    </div>
  );
}
