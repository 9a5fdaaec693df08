import { TextInput } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { SideTag } from './noteSideServices';

export interface TagPickerProps {
  readonly allTags: readonly SideTag[];
  readonly assigned: ReadonlySet<string>;
  readonly onToggle: (tag: SideTag, assign: boolean) => void;
  readonly onCreate: (name: string) => Promise<void>;
}

const normalised = (text: string) => text.trim().toLocaleLowerCase();

/** Every tag as a chip (active when assigned), filtered by the input, which also creates tags. */
export function TagPicker({ allTags, assigned, onToggle, onCreate }: TagPickerProps) {
  const { t } = useTranslation();
  const [query, setQuery] = useState('');
  const input = useRef<HTMLInputElement | null>(null);
  const composing = useRef(false);

  // Focus the input once it is laid out (the popover may need a few frames).
  useEffect(() => {
    let frames = 0;
    let handle = 0;
    const attempt = () => {
      const element = input.current;
      if (element !== null && element.offsetParent !== null) {
        element.focus();
        return;
      }
      if (++frames < 3) handle = requestAnimationFrame(attempt);
    };
    handle = requestAnimationFrame(attempt);
    return () => cancelAnimationFrame(handle);
  }, []);

  const wanted = normalised(query);
  const shown = wanted === '' ? allTags : allTags.filter((tag) => normalised(tag.name).includes(wanted));
  const submit = () => {
    const name = query.trim();
    if (name === '') return;
    setQuery('');
    void onCreate(name).then(() => input.current?.focus());
  };

  return (
    <div className="metaTagPicker">
      <div className="metaTagChoices">
        {shown.map((tag) => {
          const on = assigned.has(tag.id);
          return (
            <button
              key={tag.id}
              type="button"
              className={on ? 'metaTagChip metaTagChipActive' : 'metaTagChip'}
              aria-pressed={on}
              onClick={() => onToggle(tag, !on)}
            >
              {tag.name}
            </button>
          );
        })}
      </div>
      <TextInput
        ref={input}
        size="xs"
        value={query}
        placeholder={t('tags.newTagPlaceholder')}
        data-tag-create-input=""
        onChange={(event) => setQuery(event.currentTarget.value)}
        onCompositionStart={() => (composing.current = true)}
        onCompositionEnd={() => (composing.current = false)}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || composing.current || event.nativeEvent.isComposing) return;
          event.preventDefault();
          submit();
        }}
      />
    </div>
  );
}
