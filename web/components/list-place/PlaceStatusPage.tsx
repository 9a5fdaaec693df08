import { Icon } from '../../platform/theme';

export interface PlaceStatusPageProps {
  readonly glyph: number;
  readonly title: string;
  readonly description: string;
}

/** The empty state of a place: a 64 px icon, a title and a line of description. */
export function PlaceStatusPage({ glyph, title, description }: PlaceStatusPageProps) {
  return (
    <div className="placeStatusPage" data-place-status-page="">
      <Icon codePoint={glyph} size="lg" className="placeStatusGlyph" />
      <h2 className="placeStatusTitle">{title}</h2>
      <p className="placeStatusDescription">{description}</p>
    </div>
  );
}
