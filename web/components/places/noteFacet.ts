import type { NotesPlaceModel } from '../notes';
import type { FacetFrameProps } from '../list-place/facetFrameProps';

/** The notes place's frame as the note facet of a gathering place. */
export function noteFacetFrame(model: NotesPlaceModel): FacetFrameProps {
  const { frame } = model;
  return {
    search: frame.search,
    rightActions: frame.rightActions,
    beforeContent: frame.beforeContent,
    content: frame.content,
    selectionBar: frame.selectionBar,
    overlays: frame.overlays,
    onContentMouseDown: frame.onContentMouseDown,
    chips: frame.chips,
  };
}
