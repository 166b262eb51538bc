/*
 * Translates waypoint symbols between their names and the Garmin, OziExplorer, D103, MLR and
 * Magellan identities. Crea_Tabla turns the rows of kFilas into the shared Tabla_Garmin_Icons,
 * which the lookups scan from the front through Busca, comparing one column and returning another.
 * The first match wins, so row order decides what a repeated number or name gives. While the table
 * is null, before Crea_Tabla or after Libera_Tabla, a lookup returns its fallback for an unknown
 * symbol. Nothing here locks the table, so creating or freeing it must not overlap with lookups on
 * another thread.
 */
#include "data/GarminIcon.h"

#include <cstring>
#include <new>

// Busca tests this for null; code that reads the table directly has to do so itself. After a
// failed allocation it can hold fewer than kNum_Garmin_Icons rows, so loops go by Num().
VectorP<TGarminIcon>* Tabla_Garmin_Icons = nullptr;

namespace {

// One row as the constructor takes it.
struct TFilaGarmin {
    // The braces in kFilas fill these fields by position, and the numbers share one type, so
    // swapping two of them compiles and silently changes what the rows mean. A Garmin number may
    // repeat: 34 stands on "Navaid-Green-White" and further down on "Navaid-White-Green", so the
    // number gives the first name, while the second name still finds 34.
    int32_t garmin;
    // The key of the lookups by name, compared without case but otherwise letter by letter:
    // "Lodgind" finds its row here, "Lodging" only as a display name. Names repeat too: "Marina"
    // stands at 0 and at 191, and Busca_Numero gives 0.
    const char* simbolo;
    // The repeated rows of 15 and 16 rely on null meaning the symbol name: "Red Square" first has
    // the display name "Square, Red", and its later row lets the plain "Red Square" be found as a
    // display name as well.
    const char* display;
    // None is -1 and not 0, because 0 is a real number here, that of "Airport".
    int32_t ozi;
    // Here too 0 is a real number, that of "Waypoint", so a missing one has to be tested as
    // negative and not as zero.
    int32_t d103;
    // Set on "Waypoint" and on rows near the end of the table; -1 elsewhere.
    int32_t mlr;
    // Null for none. "a" and "aa" are different codes, so the whole text has to be compared and
    // not its first letter.
    const char* magellan;
};

// The rows, in table order: Garmin number, symbol name, display name (null: the symbol name),
// OziExplorer number, D103 number, MLR number, Magellan code. Marine symbols 0 to 37, land symbols
// 150 to 193 and 8192 to 8353, aviation symbols 16384 to 16402; "__" and a number stands for a
// Garmin number without a symbol of the engine's own; the last 39 rows carry only MLR or Magellan
// identities.
constexpr TFilaGarmin kFilas[] = {
    {0, "Marina", nullptr, 35, 6, -1, "w"},
    {1, "Bell", nullptr, 72, -1, -1, nullptr},
    {2, "Green Diamond", "Diamond, Green", 84, -1, -1, nullptr},
    {3, "Red Diamond", "Diamond, Red", 109, -1, -1, nullptr},
    {4, "diver down flag 1", nullptr, 79, -1, -1, nullptr},
    {5, "diver down flag 2", nullptr, 80, -1, -1, nullptr},
    {6, "Bank", nullptr, 2, -1, -1, "g"},
    {7, "Fishing Area", nullptr, 23, 4, -1, "s"},
    {8, "Gas Station", nullptr, 25, 2, -1, "o"},
    {9, "Horn", nullptr, 88, -1, -1, nullptr},
    {10, "Residence", nullptr, 46, 1, -1, "c"},
    {181, "Residence 2", nullptr, -1, -1, -1, nullptr},
    {11, "Restaurant", nullptr, 47, -1, -1, "ac"},
    {12, "Light", nullptr, 86, -1, -1, nullptr},
    {13, "Bar", nullptr, 3, -1, -1, nullptr},
    {14, "Skull and Crossbones", nullptr, 20, 9, -1, nullptr},
    {15, "Green Square", "Square, Green", 85, -1, -1, nullptr},
    {16, "Red Square", "Square, Red", 110, -1, -1, nullptr},
    {17, "White Bouy", "Buoy, White", 114, -1, -1, nullptr},
    {18, "Waypoint", nullptr, 70, 0, 53, "ai"},
    {19, "Ship Wreck", "ShipWreck", 54, 7, -1, "ao"},
    {20, "Transparent", nullptr, -1, -1, -1, nullptr},
    {21, "Man Overboard", nullptr, 34, -1, -1, nullptr},
    {22, "Navaid-Amber", "Navaid, Amber", 92, -1, -1, nullptr},
    {23, "Navaid-Black", "Navaid, Black", 93, -1, -1, nullptr},
    {24, "Navaid-Blue", "Navaid, Blue", 94, -1, -1, nullptr},
    {25, "Navaid-Green", "Navaid, Green", 95, -1, -1, nullptr},
    {26, "Navaid-Green-Red", "Navaid, Green/Red", 96, -1, -1, nullptr},
    {27, "Navaid-Green-White", "Navaid, Green/White", 97, -1, -1, nullptr},
    {28, "Navaid-Orange", "Navaid, Orange", 98, -1, -1, nullptr},
    {29, "Navaid-Red", "Navaid, Red", 99, -1, -1, nullptr},
    {30, "Navaid-Red-Green", "Navaid, Red/Green", 100, -1, -1, nullptr},
    {31, "Navaid-Red-White", "Navaid, Red/White", 101, -1, -1, nullptr},
    {32, "Navaid-Violet", "Navaid, Violet", 102, -1, -1, nullptr},
    {33, "Navaid-White", "Navaid, White", 103, -1, -1, nullptr},
    {34, "Navaid-Green-White", "Navaid, Green/White", 104, -1, -1, nullptr},
    {35, "Navaid-Red-White", "Navaid, Red/White", 105, -1, -1, nullptr},
    {36, "White Dot", "Dot, White", 115, -1, -1, nullptr},
    {37, "Radio Beacon", nullptr, 108, -1, -1, nullptr},
    {34, "Navaid-White-Green", "Navaid, White/Green", -1, -1, -1, nullptr},
    {35, "Navaid-White-Red", "Navaid, White/Red", -1, -1, -1, nullptr},
    {150, "Boat Ramp", nullptr, 5, 5, -1, nullptr},
    {151, "Campground", nullptr, 8, 11, -1, "j"},
    {152, "Restroom", nullptr, 48, -1, -1, "aj"},
    {153, "Shower", nullptr, 57, -1, -1, nullptr},
    {154, "Drinking Water", nullptr, 21, -1, -1, nullptr},
    {155, "Telephone", nullptr, 63, -1, -1, "y"},
    {156, "Medical Facility", nullptr, 36, 14, -1, "l"},
    {157, "Information", nullptr, 32, -1, -1, nullptr},
    {158, "Parking Area", nullptr, 42, -1, -1, nullptr},
    {159, "Park", nullptr, 41, -1, -1, nullptr},
    {160, "Picnic Area", nullptr, 43, -1, -1, nullptr},
    {161, "Scenic Area", nullptr, 51, -1, -1, "al"},
    {162, "Skiing Area", nullptr, 58, -1, -1, nullptr},
    {163, "Swimming Area", nullptr, 61, -1, -1, nullptr},
    {164, "Dam", nullptr, 19, -1, -1, nullptr},
    {165, "Controlled Area", nullptr, 17, -1, -1, nullptr},
    {166, "Danger Area", nullptr, 112, 9, -1, "z"},
    {167, "Restricted Area", nullptr, 111, -1, -1, nullptr},
    {168, "Null Symbol", nullptr, -1, -1, -1, nullptr},
    {169, "Ball Park", nullptr, 1, -1, -1, nullptr},
    {170, "Car", nullptr, 9, 3, -1, nullptr},
    {171, "Hunting Area", nullptr, 31, 13, -1, "ap"},
    {172, "Shopping Center", nullptr, 55, -1, -1, nullptr},
    {173, "Lodgind", "Lodging", 30, -1, -1, "r"},
    {174, "Mine", nullptr, 38, -1, -1, nullptr},
    {175, "Trail Head", nullptr, 66, -1, -1, nullptr},
    {176, "Truck Stop", nullptr, 67, -1, -1, nullptr},
    {177, "Exit", nullptr, 81, 8, -1, nullptr},
    {178, "Flag", nullptr, 83, 10, -1, nullptr},
    {179, "Circle with X", nullptr, 75, 12, -1, nullptr},
    {8192, "__8192", nullptr, -1, -1, -1, nullptr},
    {8193, "__8193", nullptr, -1, -1, -1, nullptr},
    {8194, "__8194", nullptr, -1, -1, -1, nullptr},
    {8195, "Mile Marker", nullptr, 89, -1, -1, nullptr},
    {8196, "TrackBack Point", "TracBack Point", 65, 15, -1, nullptr},
    {8197, "Golf Course", nullptr, 28, -1, -1, "q"},
    {8198, "City (Small)", nullptr, 15, -1, -1, nullptr},
    {8199, "City (Medium)", nullptr, 14, -1, -1, nullptr},
    {8200, "City (Large)", nullptr, 13, -1, -1, nullptr},
    {8201, "__8201", nullptr, -1, -1, -1, nullptr},
    {8202, "__8202", nullptr, -1, -1, -1, nullptr},
    {8203, "City (Capitol)", nullptr, 76, -1, -1, nullptr},
    {8204, "Amusement Park", nullptr, 71, -1, -1, nullptr},
    {8205, "Bowling", nullptr, 73, -1, -1, nullptr},
    {8206, "Car Rental", nullptr, 74, -1, -1, nullptr},
    {8207, "Car Repair", nullptr, 10, -1, -1, "h"},
    {8208, "Fast Food", nullptr, 22, -1, -1, nullptr},
    {8209, "Fitness Center", nullptr, 82, -1, -1, nullptr},
    {8210, "Movie Theater", nullptr, 90, -1, -1, nullptr},
    {8211, "Museum", nullptr, 91, -1, -1, nullptr},
    {8212, "Pharmacy", nullptr, 106, -1, -1, nullptr},
    {8213, "Pizza", nullptr, 107, -1, -1, nullptr},
    {8214, "Post Office", nullptr, 34, -1, -1, nullptr},
    {8215, "RV Park", nullptr, 49, -1, -1, "af"},
    {8216, "School", nullptr, 52, -1, -1, nullptr},
    {8217, "Stadium", nullptr, 113, -1, -1, nullptr},
    {8218, "Department Store", nullptr, 78, -1, -1, nullptr},
    {8219, "Zoo", nullptr, 116, -1, -1, nullptr},
    {8220, "Convenience Store", nullptr, 17, -1, -1, nullptr},
    {8221, "Live Theater", nullptr, 87, -1, -1, nullptr},
    {8222, "__8222", nullptr, -1, -1, -1, nullptr},
    {8223, "__8223", nullptr, -1, -1, -1, nullptr},
    {8226, "Scales", nullptr, 50, -1, -1, nullptr},
    {8227, "Toll Booth", nullptr, 64, -1, -1, nullptr},
    {8228, "__8228", nullptr, -1, -1, -1, nullptr},
    {8229, "__8229", nullptr, -1, -1, -1, nullptr},
    {8230, "__8230", nullptr, -1, -1, -1, nullptr},
    {8231, "__8231", nullptr, -1, -1, -1, nullptr},
    {8232, "__8232", nullptr, -1, -1, -1, nullptr},
    {8233, "Bridge", nullptr, 6, -1, -1, nullptr},
    {8234, "Building", nullptr, 7, -1, -1, "ab"},
    {8235, "Cementery", "Cemetery", 11, -1, -1, "m"},
    {8236, "Church", nullptr, 12, -1, -1, nullptr},
    {8237, "Civil", nullptr, 16, -1, -1, nullptr},
    {8238, "Crossing", nullptr, 18, -1, -1, nullptr},
    {8239, "Ghost Town", nullptr, 26, -1, -1, nullptr},
    {8240, "Levee", nullptr, 33, -1, -1, nullptr},
    {8241, "Military", nullptr, 37, -1, -1, nullptr},
    {8242, "Oil Field", nullptr, 39, -1, -1, nullptr},
    {8243, "Tunnel", nullptr, 68, -1, -1, nullptr},
    {8244, "Beach", nullptr, 4, -1, -1, nullptr},
    {8245, "Forest", nullptr, 24, -1, -1, nullptr},
    {8246, "Summit", nullptr, 60, -1, -1, nullptr},
    {8247, "__8247", nullptr, -1, -1, -1, nullptr},
    {8248, "__8248", nullptr, -1, -1, -1, nullptr},
    {8249, "Police Office", "Police Station", -1, -1, -1, nullptr},
    {8250, "__8250", nullptr, -1, -1, -1, nullptr},
    {8251, "Snow Skiing", "Ski Resort", -1, -1, -1, nullptr},
    {8252, "Ice Skating", nullptr, -1, -1, -1, nullptr},
    {8253, "Tow Truck", "Wrecker", -1, -1, -1, nullptr},
    {8254, "__8254", nullptr, -1, -1, -1, nullptr},
    {8255, "Closed Box", "Geocache", -1, -1, -1, nullptr},
    {8256, "Open Box", "Geocache Found", -1, -1, -1, nullptr},
    {8284, "Blue Flag", "Flag, Blue", -1, -1, -1, nullptr},
    {8285, "Green Flag", "Flag, Green", -1, -1, -1, nullptr},
    {8286, "Red Flag", "Flag, Red", -1, -1, -1, nullptr},
    {8287, "Blue Booble", "Pin, Blue", -1, -1, -1, nullptr},
    {8288, "Green Booble", "Pin, Green", -1, -1, -1, nullptr},
    {8289, "Red Booble", "Pin, Red", -1, -1, -1, nullptr},
    {8290, "Blue Cube", "Block, Blue", -1, -1, -1, nullptr},
    {8291, "Green Cube", "Block, Green", -1, -1, -1, nullptr},
    {8292, "Red Cube", "Block, Red", -1, -1, -1, nullptr},
    {8293, "Bike", "Bike Trial", -1, -1, -1, nullptr},
    {8300, "Red Oval", "Oval, Red", -1, -1, -1, nullptr},
    {8301, "Green Oval", "Oval, Green", -1, -1, -1, nullptr},
    {8302, "Blue Oval", "Oval, Blue", -1, -1, -1, nullptr},
    {8353, "Red Triangle", "Triangle, Red", -1, -1, -1, nullptr},
    {16, "Red Square", nullptr, -1, -1, -1, nullptr},
    {8303, "Red Rectangle", "Rectangle, Red", -1, -1, -1, nullptr},
    {8294, "Red Circle", "Circle, Red", -1, -1, -1, nullptr},
    {8352, "Green Triangle", "Triangle, Green", -1, -1, -1, nullptr},
    {15, "Green Square", nullptr, -1, -1, -1, nullptr},
    {8304, "Green Rectangle", "Rectangle, Green", -1, -1, -1, nullptr},
    {8295, "Green Circle", "Circle, Green", -1, -1, -1, nullptr},
    {8351, "Blue Triangle", "Triangle, Blue", -1, -1, -1, nullptr},
    {8299, "Blue Diamond", "Diamond, Blue", -1, -1, -1, nullptr},
    {8308, "Blue Square", "Square, Blue", -1, -1, -1, nullptr},
    {8305, "Blue Rectangle", "Rectangle, Blue", -1, -1, -1, nullptr},
    {8296, "Blue Circle", "Circle, Blue", -1, -1, -1, nullptr},
    {8282, "Water Hydrant", nullptr, -1, -1, -1, nullptr},
    {191, "Marina", nullptr, -1, -1, -1, nullptr},
    {184, "Anchor Prohibited", nullptr, -1, -1, -1, nullptr},
    {190, "Dock", nullptr, -1, -1, -1, nullptr},
    {192, "Bait and Tackle", nullptr, -1, -1, -1, nullptr},
    {186, "Coast Guard", nullptr, -1, -1, -1, nullptr},
    {181, "Fishing Hot Spot Facility", nullptr, -1, -1, -1, nullptr},
    {187, "Reef", nullptr, -1, -1, -1, nullptr},
    {188, "Weed Bed", nullptr, -1, -1, -1, nullptr},
    {189, "Dropoff", nullptr, -1, -1, -1, nullptr},
    {193, "Stump", nullptr, -1, -1, -1, nullptr},
    {185, "Beacon", nullptr, -1, -1, -1, nullptr},
    {8262, "Contact-Afro", "Contact, Afro", -1, -1, -1, nullptr},
    {8272, "Contact-Alien", "Contact, Alien", -1, -1, -1, nullptr},
    {8258, "Contact-Ball Cap", "Contact, Ball Cap", -1, -1, -1, nullptr},
    {8259, "Contact-Big Ears", "Contact, Big Ears", -1, -1, -1, nullptr},
    {8271, "Contact-Biker", "Contact, Biker", -1, -1, -1, nullptr},
    {8273, "Contact-Bug", "Contact, Bug", -1, -1, -1, nullptr},
    {8274, "Contact-Cat", "Contact, Cat", -1, -1, -1, nullptr},
    {8275, "Contact-Dog", "Contact, Dog", -1, -1, -1, nullptr},
    {8263, "Contact-Dreadlocks", "Contact, Dreadlocks", -1, -1, -1, nullptr},
    {8264, "Contact-Female1", "Contact, Female1", -1, -1, -1, nullptr},
    {8265, "Contact-Female2", "Contact, Female2", -1, -1, -1, nullptr},
    {8266, "Contact-Female3", "Contact, Female3", -1, -1, -1, nullptr},
    {8261, "Contact-Goatee", "Contact, Goatee", -1, -1, -1, nullptr},
    {8268, "Contact-Kung-Fu", "Contact, Kung-Fu", -1, -1, -1, nullptr},
    {8276, "Contact-Pig", "Contact, Pig", -1, -1, -1, nullptr},
    {8270, "Contact-Pirate", "Contact, Pirate", -1, -1, -1, nullptr},
    {8267, "Contact-Ranger", "Contact, Ranger", -1, -1, -1, nullptr},
    {8257, "Contact-Smiley", "Contact, Smiley", -1, -1, -1, nullptr},
    {8260, "Contact-Spike", "Contact, Spike", -1, -1, -1, nullptr},
    {8269, "Contact-Sumo", "Contact, Sumo", -1, -1, -1, nullptr},
    {8309, "Letter A-Red", "Letter A, Red", -1, -1, -1, nullptr},
    {8310, "Letter B-Red", "Letter B, Red", -1, -1, -1, nullptr},
    {8311, "Letter C-Red", "Letter C, Red", -1, -1, -1, nullptr},
    {8312, "Letter D-Red", "Letter D, Red", -1, -1, -1, nullptr},
    {8317, "Letter A-Blue", "Letter A, Blue", -1, -1, -1, nullptr},
    {8318, "Letter B-Blue", "Letter B, Blue", -1, -1, -1, nullptr},
    {8319, "Letter C-Blue", "Letter C, Blue", -1, -1, -1, nullptr},
    {8320, "Letter D-Blue", "Letter D, Blue", -1, -1, -1, nullptr},
    {8313, "Letter A-Green", "Letter A, Green", -1, -1, -1, nullptr},
    {8315, "Letter B-Green", "Letter B, Green", -1, -1, -1, nullptr},
    {8314, "Letter C-Green", "Letter C, Green", -1, -1, -1, nullptr},
    {8316, "Letter D-Green", "Letter D, Green", -1, -1, -1, nullptr},
    {8321, "Number 0-Red", "Number 0, Red", -1, -1, -1, nullptr},
    {8331, "Number 0-Green", "Number 0, Green", -1, -1, -1, nullptr},
    {8341, "Number 0-Blue", "Number 0, Blue", -1, -1, -1, nullptr},
    {8322, "Number 1-Red", "Number 1, Red", -1, -1, -1, nullptr},
    {8332, "Number 1-Green", "Number 1, Green", -1, -1, -1, nullptr},
    {8342, "Number 1-Blue", "Number 1, Blue", -1, -1, -1, nullptr},
    {8323, "Number 2-Red", "Number 2, Red", -1, -1, -1, nullptr},
    {8333, "Number 2-Green", "Number 2, Green", -1, -1, -1, nullptr},
    {8343, "Number 2-Blue", "Number 2, Blue", -1, -1, -1, nullptr},
    {8324, "Number 3-Red", "Number 3, Red", -1, -1, -1, nullptr},
    {8334, "Number 3-Green", "Number 3, Green", -1, -1, -1, nullptr},
    {8344, "Number 3-Blue", "Number 3, Blue", -1, -1, -1, nullptr},
    {8325, "Number 4-Red", "Number 4, Red", -1, -1, -1, nullptr},
    {8335, "Number 4-Green", "Number 4, Green", -1, -1, -1, nullptr},
    {8345, "Number 4-Blue", "Number 4, Blue", -1, -1, -1, nullptr},
    {8326, "Number 5-Red", "Number 5, Red", -1, -1, -1, nullptr},
    {8336, "Number 5-Green", "Number 5, Green", -1, -1, -1, nullptr},
    {8346, "Number 5-Blue", "Number 5, Blue", -1, -1, -1, nullptr},
    {8327, "Number 6-Red", "Number 6, Red", -1, -1, -1, nullptr},
    {8337, "Number 6-Green", "Number 6, Green", -1, -1, -1, nullptr},
    {8347, "Number 6-Blue", "Number 6, Blue", -1, -1, -1, nullptr},
    {8328, "Number 7-Red", "Number 7, Red", -1, -1, -1, nullptr},
    {8338, "Number 7-Green", "Number 7, Green", -1, -1, -1, nullptr},
    {8348, "Number 7-Blue", "Number 7, Blue", -1, -1, -1, nullptr},
    {8329, "Number 8-Red", "Number 8, Red", -1, -1, -1, nullptr},
    {8339, "Number 8-Green", "Number 8, Green", -1, -1, -1, nullptr},
    {8349, "Number 8-Blue", "Number 8, Blue", -1, -1, -1, nullptr},
    {8330, "Number 9-Red", "Number 9, Red", -1, -1, -1, nullptr},
    {8340, "Number 9-Green", "Number 9, Green", -1, -1, -1, nullptr},
    {8350, "Number 9-Blue", "Number 9, Blue", -1, -1, -1, nullptr},
    {16384, "Airport", nullptr, 0, -1, -1, "e"},
    {16385, "__16385", nullptr, -1, -1, -1, nullptr},
    {16386, "__16386", nullptr, -1, -1, -1, nullptr},
    {16387, "__16387", nullptr, -1, -1, -1, nullptr},
    {16388, "Heliport", nullptr, 29, -1, -1, nullptr},
    {16389, "Private Field", nullptr, 45, -1, -1, nullptr},
    {16390, "Soft Field", nullptr, 59, -1, -1, nullptr},
    {16391, "Tall Tower", nullptr, 62, -1, -1, nullptr},
    {16392, "Short Tower", nullptr, 56, -1, -1, nullptr},
    {16393, "Glider Area", nullptr, 27, -1, -1, nullptr},
    {16394, "Ultralight Area", nullptr, 69, -1, -1, nullptr},
    {16395, "Parachute Area", nullptr, 40, -1, -1, nullptr},
    {16396, "__16396", nullptr, -1, -1, -1, nullptr},
    {16397, "__16397", nullptr, -1, -1, -1, nullptr},
    {16398, "__16398", nullptr, -1, -1, -1, nullptr},
    {16399, "__16399", nullptr, -1, -1, -1, nullptr},
    {16400, "__16400", nullptr, -1, -1, -1, nullptr},
    {16401, "__16401", nullptr, -1, -1, -1, nullptr},
    {16402, "Seaplane Base", nullptr, 53, -1, -1, nullptr},
    {-1, "2", nullptr, -1, -1, 50, nullptr},
    {-1, "G", nullptr, -1, -1, 51, nullptr},
    {-1, "4", nullptr, -1, -1, 52, nullptr},
    {-1, "6", nullptr, -1, -1, 54, nullptr},
    {-1, "X", nullptr, -1, -1, 55, nullptr},
    {-1, "8", nullptr, -1, -1, 56, nullptr},
    {-1, "9", nullptr, -1, -1, 57, nullptr},
    {-1, "0", nullptr, -1, -1, 48, nullptr},
    {-1, "1", nullptr, -1, -1, 49, nullptr},
    {-1, "A", nullptr, -1, -1, 65, nullptr},
    {-1, "M", nullptr, -1, -1, 66, nullptr},
    {-1, "C", nullptr, -1, -1, 67, nullptr},
    {-1, "P", nullptr, -1, -1, 68, nullptr},
    {-1, "R", nullptr, -1, -1, 69, nullptr},
    {-1, "U", nullptr, -1, -1, 70, nullptr},
    {-1, "V", nullptr, -1, -1, 71, nullptr},
    {-1, "H", nullptr, -1, -1, 72, nullptr},
    {-1, "I", nullptr, -1, -1, 73, nullptr},
    {-1, "J", nullptr, -1, -1, 74, nullptr},
    {-1, "a", nullptr, -1, -1, -1, "a"},
    {-1, "b", nullptr, -1, -1, -1, "b"},
    {-1, "d", nullptr, -1, -1, -1, "d"},
    {-1, "d", nullptr, -1, -1, -1, "d"},
    {-1, "ramp", nullptr, -1, -1, -1, "k"},
    {-1, "i", nullptr, -1, -1, -1, "i"},
    {-1, "n", nullptr, -1, -1, -1, "n"},
    {-1, "p", nullptr, -1, -1, -1, "p"},
    {-1, "t", nullptr, -1, -1, -1, "t"},
    {-1, "u", nullptr, -1, -1, -1, "u"},
    {-1, "v", nullptr, -1, -1, -1, "v"},
    {-1, "x", nullptr, -1, -1, -1, "x"},
    {-1, "tree", nullptr, -1, -1, -1, "aa"},
    {-1, "factory", nullptr, -1, -1, -1, "ad"},
    {-1, "diving", nullptr, -1, -1, -1, "ae"},
    {-1, "ag", nullptr, -1, -1, -1, "ag"},
    {-1, "binoculars", nullptr, -1, -1, -1, "ah"},
    {-1, "ak", nullptr, -1, -1, -1, "ak"},
    {-1, "an", nullptr, -1, -1, -1, "an"},
    {-1, "am", nullptr, -1, -1, -1, "am"},
};

// Adding or removing a row means changing kNum_Garmin_Icons with it. Only the count is checked: a
// row in the wrong place still compiles.
static_assert(sizeof(kFilas) / sizeof(kFilas[0]) == kNum_Garmin_Icons, "the symbol table has 292 rows");

// Case-insensitive (ASCII) equality of two texts; null reads as empty.
bool Iguales_Sin_Caso(const char* a, const char* b)
{
    // Null equals an empty text, and no symbol or display name in kFilas is empty, so a null name
    // ends in the same fallback as an unknown one.
    return Dstrcmpi(a ? a : "", b ? b : "") == 0;
}

// The first row for which pred holds; null when none (or without the table).
template <class P>
const TGarminIcon* Busca(P pred)
{
    if (Tabla_Garmin_Icons == nullptr) return nullptr;
    // A miss visits the whole table, up to 292 rows, which matters to a caller that looks up a
    // symbol for each point of a long list.
    for (int i = 0; i < Tabla_Garmin_Icons->Num(); ++i) {
        const TGarminIcon* f = &(*Tabla_Garmin_Icons)[i];
        // Stopping at the first match makes row order part of the data: D103 number 9 stands on
        // "Skull and Crossbones" and later on "Danger Area", and only the first is given back. A
        // new row that repeats a number belongs after the one that should win.
        if (pred(*f)) return f;
    }
    return nullptr;
}

// The first row with that symbol name.
const TGarminIcon* Por_Nombre(const char* nombre)
{
    // The lambda holds the caller's pointer, which is enough because the scan ends before this
    // returns. Only symbol names are compared: "Geocache" is a display name and finds nothing
    // until Busca_Nombre_Garmin has turned it into "Closed Box".
    return Busca([nombre](const TGarminIcon& f) { return Iguales_Sin_Caso(f.simbolo, nombre); });
}

}  // namespace

// Inside the initialisers' brackets the names mean the parameters and not the fields, so the
// fallback for display does not depend on the order in which the fields are declared. A null
// magellan gets no replacement, and the Magellan lookups test for it.
TGarminIcon::TGarminIcon(int32_t garmin, const char* simbolo, const char* display, int32_t ozi,
                         int32_t d103, int32_t mlr, const char* magellan)
    : garmin(garmin), ozi(ozi), mlr(mlr), d103(d103), display(display ? display : simbolo),
      simbolo(simbolo), magellan(magellan)
{
}

// Has to run before the first lookup that should find something. The pointer is overwritten
// without freeing an earlier table, so a repeated call needs Libera_Tabla first.
void TGarminIcon::Crea_Tabla()
{
    Tabla_Garmin_Icons = new (std::nothrow) VectorP<TGarminIcon>(100, 100, true);
    if (Tabla_Garmin_Icons == nullptr) return;
    for (const TFilaGarmin& f : kFilas) {
        TGarminIcon* fila = new (std::nothrow) TGarminIcon(f.garmin, f.simbolo, f.display, f.ozi, f.d103, f.mlr, f.magellan);
        // Running out of memory keeps the shorter table: symbols already inserted are still found,
        // later ones count as unknown.
        if (fila == nullptr) break;
        // The table has to keep the order of kFilas. With the two rows of 15 exchanged,
        // Busca_Display_Garmin would give "Green Square" for that symbol instead of "Square,
        // Green".
        Tabla_Garmin_Icons->Inserta_En(fila);
    }
}

void TGarminIcon::Libera_Tabla()
{
    delete Tabla_Garmin_Icons;
    // With null here, later lookups return their fallbacks instead of reading freed memory, and a
    // second call merely deletes null, which does nothing.
    Tabla_Garmin_Icons = nullptr;
}

// An unknown name gives 18, the number of "Waypoint". A row without a Garmin number gives its own
// -1 instead, as "tree" does, so callers have to expect that value too.
int32_t TGarminIcon::Busca_Numero(const char* nombre)
{
    const TGarminIcon* f = Por_Nombre(nombre);
    return f ? f->garmin : 18;
}

// A number without a row gets a made-up name that keeps it visible: 180 gives "_garminID180".
// Busca_Numero does not take that form apart and returns 18 for it. Names such as "__8192" are
// ordinary rows and convert both ways.
DString TGarminIcon::Busca_Nombre(int32_t numero)
{
    // The number is compared as it is, so -1 matches the first row without a Garmin number, "2".
    const TGarminIcon* f = Busca([numero](const TGarminIcon& r) { return r.garmin == numero; });
    if (f) return DString(f->simbolo);
    DString s("_garminID");
    s << static_cast<int>(numero);
    return s;
}

// Unlike Busca_Numero, this does not let a row's -1 out: "Car" gives 3, while "Bell", which has no
// D103 number, gives 0 just as an unknown name does.
int32_t TGarminIcon::Busca_Numero_D103(const char* nombre)
{
    const TGarminIcon* f = Por_Nombre(nombre);
    return f && f->d103 >= 0 ? f->d103 : 0;
}

// Going there and back can change the symbol: "Bell" becomes 0, and 0 gives "Waypoint". A number
// that no row has, such as 16, gives an empty text.
const char* TGarminIcon::Busca_Nombre_D103(int32_t numero)
{
    const TGarminIcon* f = Busca([numero](const TGarminIcon& r) { return r.d103 == numero; });
    return f ? f->simbolo : "";
}

// Two OziExplorer numbers stand on two rows each: 17 gives "Controlled Area" and not "Convenience
// Store", and 34 gives "Man Overboard" and not "Post Office". An unused number such as 44 gives an
// empty text.
const char* TGarminIcon::Busca_Nombre_Ozi(int32_t numero)
{
    const TGarminIcon* f = Busca([numero](const TGarminIcon& r) { return r.ozi == numero; });
    return f ? f->simbolo : "";
}

// "Pin, Blue" gives "Blue Booble". A text that is no row's display name comes back as it was, so
// names from outside the table survive; so does a symbol name whose display name differs, such as
// "Closed Box".
DString TGarminIcon::Busca_Nombre_Garmin(const char* display)
{
    const TGarminIcon* f = Busca([display](const TGarminIcon& r) { return Iguales_Sin_Caso(r.display, display); });
    return DString(f ? f->simbolo : display);
}

// The opposite of Busca_Nombre_Garmin: "Closed Box" gives "Geocache". For an unknown name the
// result is the caller's own text, so it must not be used after that text is gone.
const char* TGarminIcon::Busca_Display_Garmin(const char* nombre)
{
    const TGarminIcon* f = Por_Nombre(nombre);
    return f ? f->display : nombre;
}

// 53, the number of "Waypoint", stands in for unknown names only; a listed symbol without an MLR
// number, such as "Marina", gives -1. As case is ignored, "a" meets the MLR row "A" before the
// Magellan row "a" and gives 65.
int32_t TGarminIcon::Busca_Numero_MLR(const char* nombre)
{
    const TGarminIcon* f = Por_Nombre(nombre);
    return f ? f->mlr : 53;
}

// 53 gives "Waypoint" and 65 gives "A"; a number that no row has, such as 58, gives an empty text.
const char* TGarminIcon::Busca_Nombre_MLR(int32_t numero)
{
    const TGarminIcon* f = Busca([numero](const TGarminIcon& r) { return r.mlr == numero; });
    return f ? f->simbolo : "";
}

// The test for a code is part of the search, which is why Por_Nombre is not used: "a" first meets
// the MLR row "A", which has no code, and has to go on to the row "a". A listed symbol without a
// code, such as "Bell", ends like an unknown one in "ai", the code of "Waypoint".
const char* TGarminIcon::Busca_Letra_Magellan(const char* nombre)
{
    const TGarminIcon* f = Busca([nombre](const TGarminIcon& r) { return r.magellan && Iguales_Sin_Caso(r.simbolo, nombre); });
    return f ? f->magellan : "ai";
}

const char* TGarminIcon::Busca_Nombre_Magellan(const char* codigo)
{
    // Both null tests come before strcmp, which must not be given null. Case counts here, unlike
    // in the searches by name: "w" gives "Marina", "W" an empty text.
    const TGarminIcon* f = Busca([codigo](const TGarminIcon& r) { return r.magellan && codigo && std::strcmp(r.magellan, codigo) == 0; });
    return f ? f->simbolo : "";
}
