import { Chip, TextInput } from '@mantine/core';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ActionEntityKind } from '../../domain/selection';
import { useEntityTags } from './useEntityTags';

/** Lower-cased and trimmed, for matching tag names. */
function normalised(text: string): string {
  return text.trim().toLocaleLowerCase();
}

/** The tags of one entity: a find-or-create field and a toggle chip per tag. */
export function EntityTagsPanel({ kind, entityId }: { readonly kind: ActionEntityKind; readonly entityId: string }) {
  const { t } = useTranslation();
  const { tags, linked, toggle, addByName } = useEntityTags(kind, entityId);
  const [input, setInput] = useState('');
  const submitted = useRef<string | null>(null);
  const wanted = normalised(input);
  const shown = (tags ?? []).filter((tag) => normalised(tag.name).includes(wanted));

  const submit = () => {
    const name = input.trim();
    if (name === '' || submitted.current === name) return;
    submitted.current = name;
    void addByName(name).finally(() => {
      submitted.current = null;
      setInput('');
    });
  };

  return (
    <div className="entityTagsPanel">
      <TextInput
        size="xs"
        data-autofocus
        placeholder={t('tags.newTagPlaceholder')}
        aria-label={t('tags.newTagPlaceholder')}
        value={input}
        onChange={(event) => setInput(event.currentTarget.value)}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
          event.preventDefault();
          submit();
        }}
        data-tag-create-input=""
      />
      <div className="entityTagsChips">
        {shown.map((tag) => (
          <Chip key={tag.id} size="xs" checked={linked.has(tag.id)} onChange={() => toggle(tag.id)} data-tag-chip={tag.id}>
            {tag.name}
          </Chip>
        ))}
      </div>
    </div>
  );
}
