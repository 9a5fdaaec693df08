import type { SnippetPart } from '../../domain/search';

/** Text with the search's matched runs in bold; always plain React text, never markup. */
export function SnippetText({ parts }: { readonly parts: readonly SnippetPart[] }) {
  return (
    <>
      {parts.map((part, i) =>
        part.matched ? (
          <mark key={i} className="searchHighlight">
            {part.text}
          </mark>
        ) : (
          <span key={i}>{part.text}</span>
        ),
      )}
    </>
  );
}
