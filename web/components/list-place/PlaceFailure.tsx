import { useTranslation } from 'react-i18next';
import { databaseFailureWords } from '../../domain/database-health';
import { CopyIconButton } from '../../platform/notifications';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

export interface PlaceFailureProps {
  /** What failed, already translated ("The search failed"). */
  readonly title: string;
  /** The error's text. */
  readonly error: string;
}

/**
 * A list that could not be read, in the place of the list: what failed, plain words for a disk that
 * stopped answering or a damaged file (with where the backups are), and the engine's text with a
 * button that copies it all.
 */
export function PlaceFailure({ title, error }: PlaceFailureProps) {
  const { t } = useTranslation();
  const words = databaseFailureWords((key, values) => t(key, values), error, 'database.diskStoppedAnswering');
  const copied = [title, words?.message, error].filter((part) => part !== undefined).join('\n');
  return (
    <div className="placeStatusPage placeFailure" data-place-failure="" role="alert">
      <Icon codePoint={GLYPHS.error} size="lg" className="placeStatusGlyph placeFailureGlyph" />
      <h2 className="placeStatusTitle">{title}</h2>
      {words !== null && <p className="placeStatusDescription">{words.message}</p>}
      <p className="placeFailureDetail" data-place-failure-detail="">
        <span>{error}</span>
        <CopyIconButton text={copied} label={t('failureNotification.copyError')} copiedLabel={t('failureNotification.copied')} />
      </p>
    </div>
  );
}
