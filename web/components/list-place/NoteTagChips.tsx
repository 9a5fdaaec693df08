import { useRef } from 'react';
import type { NoteTag } from './cardContext';
import { useTagOverflow } from './useTagOverflow';

/** The tags of a card or row on one line; the chips that do not fit are hidden. */
export function NoteTagChips({ tags }: { readonly tags: readonly NoteTag[] }) {
  const rowRef = useRef<HTMLDivElement | null>(null);
  useTagOverflow(rowRef, tags.length);
  if (tags.length === 0) return null;
  return (
    <div ref={rowRef} className="noteTagChips">
      {tags.map((tag) => (
        <span key={tag.id} className="noteTagChip">
          #{tag.name}
        </span>
      ))}
    </div>
  );
}
