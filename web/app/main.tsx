import { BootScreen } from './BootScreen';
import { displayedWindowLabel, mountPage } from './mount';
import { windowKindFromSearch } from './windowKind';

mountPage(<BootScreen windowLabel={displayedWindowLabel()} windowKind={windowKindFromSearch(window.location.search)} />);
